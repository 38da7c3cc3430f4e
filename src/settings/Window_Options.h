#pragma once

// The settings window: a fixed-size modal dialog (370 x 468) that edits
// sixteen settings of the calculator: tax rate, key corner arc, the decimal,
// grouping and currency symbols, the most decimal places in floating mode,
// the four values of the base conversion bar, stretching, bold captions, the
// item count on the tape, the two parts of the loan printout and the update
// check at start.
//
// The window holds no settings of its own: when created, its fields show
// the settings value the main window holds; Default puts the default values into
// the fields only; Cancel (Escape, the close box) changes nothing; OK checks
// the three symbols, applies every setting to the running main window,
// stores the sixteen preferences and closes the window.
//
// How other windows open it:
//   Window_Options::ShowModal();                       // "Other Options"
//   Window_Options::ShowModal(Window_Options::Focus::TaxRate);
//                                                      // the "Tax Rate = ..." item
// ShowModal creates the window, shows it modally through DialogService and
// destroys it when it closes, so every opening loads the settings afresh.
// It returns QDialog::Accepted after OK, QDialog::Rejected otherwise.
// Everything else is the window's own; each control carries its member's
// name as its object name.

#include "settings/OptionsLogic.h"

#include <QDialog>

class OKCancelButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Window_Options : public QDialog {
    Q_OBJECT
public:
    enum class Focus { Default, TaxRate };

    // Shows a new settings window modally; see above.
    static int ShowModal(Focus focus = Focus::Default);

    // The open settings window, creating one (with its fields loaded) when
    // none exists.  The caller shows it through DialogService or ShowModal.
    static Window_Options& instance();
    // The open settings window, or nullptr.
    static Window_Options* existing();

    ~Window_Options() override;

protected:
    Window_Options(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Controls, in creation order ----
    QCheckBox* CheckBox_RubberView = nullptr;
    OKCancelButton* OKCancelButton1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TextField_ButtonArc = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TextField_TaxRate = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TextField_ThousSep = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TextField_DecSep = nullptr;
    QCheckBox* CheckBox_Updates = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* TextField_Currency = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* CheckBox_Dec = nullptr;
    QCheckBox* CheckBox_Hex = nullptr;
    QWidget* Canvas_Header = nullptr;
    QWidget* Canvas_Logo1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* TextField_FlDecimalPlaces = nullptr;
    QCheckBox* CheckBox_PrintSchedule = nullptr;
    QCheckBox* CheckBox_PrintCharts = nullptr;
    QCheckBox* CheckBox_BoldButtonText = nullptr;
    QCheckBox* CheckBox_Oct = nullptr;
    QCheckBox* CheckBox_Bin = nullptr;
    QPushButton* PushButton_Default = nullptr;
    QCheckBox* CheckBox_ShowItemCount = nullptr;

    // ---- Handlers ----
    void OKCancelButton1_Action();         // apply, store, close
    void OKCancelButton1_CancelAction();   // close, nothing written
    void PushButton_Default_Action();      // default values into the fields

    // The dialog's contents, and the settings in force in the running program.
    OptionsLogic::Fields fields() const;
    void setFields(const OptionsLogic::Fields& fields);
    static OptionsLogic::Settings settingsInForce();

    void Layout();
    void CreateControls();
    void arrangeTabOrder();
    QLineEdit* fieldNamed(const QString& labelText) const;
    // The six fields and the ten check boxes with the part of Fields each shows.
    QList<QPair<QLineEdit*, QString OptionsLogic::Fields::*>> textFields() const;
    QList<QPair<QCheckBox*, bool OptionsLogic::Fields::*>> checkBoxes() const;
};
