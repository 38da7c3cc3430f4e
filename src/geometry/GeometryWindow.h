#pragma once

// The area and volume calculators share this window: a unit system
// (Standard or Metric), two or three length fields each with a unit menu, a
// result label with its unit menu, and Calculate, Clear and Close.
// Window_Area (two inputs) and Window_Volume (three) only pick the Kind and
// keep their single instance.
//
// Opening restores the unit system, the unit rows and the inputs from the
// preferences and recalculates silently; nothing is written back until
// isOpen is set at the end of the opening.  From then on a change of system
// or unit row is stored at once, the inputs at every Calculate and Clear.
// Calculate shows the result and writes a block to the main window's tape;
// a number too large for a double, typed or calculated, is refused with a
// notice and writes nothing.  A change of the symbols in force writes the
// fields and the result again in the new ones.
//
// The window keeps its controls and state to itself; each control carries
// its member's name as its object name.  Handlers are defined in
// GeometryWindow_Handlers.cpp.

#include "app/NumberText.h"
#include "geometry/GeometryKind.h"
#include "geometry/GeometryUnits.h"

#include <QList>
#include <QWidget>

#include <functional>

class HeaderBand;
class HeaderLogo;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ZQ_Group;
class ZQ_Label;

class GeometryWindow : public QWidget {
    Q_OBJECT
public:
    ~GeometryWindow() override;

    // Shows the window in front, bringing a minimised one back.
    void Show();

protected:
    explicit GeometryWindow(const Geometry::Kind& kind);

    // The opening: the window's level, then the stored system, unit rows and
    // inputs, and a silent calculation; the accessors of the two windows run
    // it once, before the window is first shown.
    void Event_Open();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // ---- Controls, in creation order (the volume window's extra row last) ----
    ZQ_Group* ZQ_Group1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;   // "Metric"
    QRadioButton* RadioButton1 = nullptr;   // "Standard"
    QLabel* Label1 = nullptr;
    QLineEdit* TextField_Length = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TextField_Width = nullptr;
    QLabel* Label3 = nullptr;
    ZQ_Label* ZQ_Label_Result = nullptr;
    QComboBox* PopupMenu1 = nullptr;   // length unit
    QComboBox* PopupMenu2 = nullptr;   // width unit
    QComboBox* PopupMenu3 = nullptr;   // area: result unit; volume: depth unit
    QComboBox* PopupMenu4 = nullptr;   // volume: result unit
    QPushButton* PushButton_Calculate = nullptr;
    QPushButton* PushButton_Clear = nullptr;
    QPushButton* PushButton_Close = nullptr;
    QFrame* Separator1 = nullptr;
    HeaderBand* Canvas_Header = nullptr;
    HeaderLogo* Canvas_Logo1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;              // volume only: "Depth"
    QLineEdit* TextField_Depth = nullptr;   // volume only
    QLabel* Label11 = nullptr;              // volume only: the example

    // ---- Handlers ----
    void RadioButton1_Action();
    void RadioButton2_Action();
    void PopupMenu_Change(QComboBox* menu);
    void TextField_GotFocus(QLineEdit* field);
    void TextField_LostFocus(QLineEdit* field);
    void TextField_TextChange(QLineEdit* field);   // the user's edits
    void PushButton_Calculate_Action();
    void PushButton_Clear_Action();
    void PushButton_Close_Action();

    // Field text in the symbols in force.
    QString ZQ_Format(double value) const;
    double ZQ_UnFormat(const QString& text) const;

    void Layout();
    void CreateControls();
    void arrangeTabOrder();
    QLineEdit* newField(const char* name, int top);
    QComboBox* newMenu(const char* name, int top);
    QLabel* newLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text);
    // Every unit menu in the order the radio handlers fill them: the input
    // menus, length first, then the result's.
    QList<QComboBox*> unitMenus() const;
    void selectSystem(Geometry::System system);
    Geometry::System system() const;
    NumberSymbols symbols() const;
    void storeInputs();
    // The numbers shown, written again when the symbols in force change.
    void symbolsChanged(const NumberSymbols& before, const NumberSymbols& after);

    const Geometry::Kind& mKind;
    // False until the opening has finished; every preference write waits for it.
    bool isOpen = false;
    // While true, Calculate writes no tape block; every Calculate clears it.
    bool SilentCalculate = false;
    // The input fields and their unit menus, length first, and the result's menu.
    QList<QLineEdit*> mFields;
    QList<QComboBox*> mInputMenus;
    QComboBox* mResultMenu = nullptr;
};
