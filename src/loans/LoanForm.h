#pragma once

// The loan window's form: the inputs of the General, Vehicle and Home
// pages with their captions (the Locked box, the thirteen fields, the
// duration, compounding and frequency menus, the first payment's date),
// the money and percent text the fields show, the decimal symbol while the
// user types, re-formatting on leaving a field and on Return or Enter (a
// number beyond a double stays as typed), and the amount and rate kept in
// step with their fields.  No key is refused.  Its controls are the
// window's (made with the window's ControlMaker on the pages the window
// gives); the form handles their events.
//
// Amounts and rates live as the texts of their controls, written by
// format() (money "$1,234.50", percent "7.2500%", in the symbols in force
// at the moment of the call) and read back by read(), from the decimal
// digits into the calculator's 256-bit numbers, never through a double.
// amountFinanced() and annualRate() follow the texts of their two fields;
// code that loads a loan sets only the texts.
//
// Code that sets a control's value never relies on the control's own
// signal: Qt signals nothing for a value set to what it already was, and
// the Locked box reports only clicks.  showProfile() therefore runs the
// fields' follow-ups itself, and the window runs its own.

#include "loans/calc/LoanTape.h"
#include "platform/BigNumber.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ControlMaker;
class DatePicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
struct LoanProfile;
struct NumberSymbols;

class LoanForm : public QObject {
    Q_OBJECT
public:
    // Creates the form's controls on the `general`, `vehicle` and `home`
    // pages of `window` with `make`.
    LoanForm(QWidget* window, ControlMaker& make, QWidget* general, QWidget* vehicle, QWidget* home);

    // The menus filled, the defaults chosen.
    void Open();

    // ---- Money and percent text ----
    // The symbols the texts are written in at this moment.
    NumberSymbols symbolsInForce() const;
    QString format(const BigNumber& value, bool percent) const;
    // A value kept as a double (a stored profile).
    QString format(double value, bool percent) const;
    BigNumber read(const QString& text) const;

    // The loan as the form holds it: every input's value, the Locked box,
    // and the texts shown, which the tape block and the report repeat
    // (all but the loan's name, which is the profile list's).
    struct Entry {
        LoanCalc::LoanInputs inputs;
        LoanCalc::LoanShownTexts shown;
        bool locked = false;
    };
    Entry entry() const;
    // Follows the text of the amount field and of the rate field.
    const BigNumber& amountFinanced() const { return mAmountFinanced; }
    const BigNumber& annualRate() const { return mAnnualRate; }
    bool locked() const;

    // The first field, in the order of the pages, whose number is beyond a
    // double or reads as two numbers, with the notice that tells so; none
    // when every field can be calculated with.
    struct UnreadableField {
        QLineEdit* field = nullptr;
        QString title;
        QString text;
    };
    std::optional<UnreadableField> unreadableField() const;

    // The 13 input fields, in the order Clear empties them.
    QList<QLineEdit*> inputFields() const;
    QLineEdit* amountField() const { return TextField_AmtFinanced; }
    QLineEdit* rateField() const { return TextField_AnnInterest; }
    QLineEdit* durationField() const { return TextField_Duration; }
    QLineEdit* homePriceField() const { return TextField_HomePrice; }
    QLineEdit* vehiclePriceField() const { return TextField_VehiclePrice; }
    // The frequency menu's index chosen.
    int frequencyIndex() const;
    // The inputs in the order the keyboard focus runs through them.
    QList<QWidget*> focusChain() const;

    // Writes the amount the home or the vehicle page gives into the amount
    // field.
    void setAmountFinanced(const BigNumber& amount);
    // The field `focus`, where it is an input field, written in its form as
    // leaving it does, and a first payment being typed ended as it shows.
    void endTyping(QWidget* focus);
    void closeCalendar();
    // Every input on or off together.
    void setEnabled(bool b);
    // A blank loan with the default options.
    void clear();
    // A stored profile in the inputs.
    void showProfile(const LoanProfile& p);
    // Every field written again in the symbols now in force.
    void symbolsChanged(const NumberSymbols& before, const NumberSymbols& after);

signals:
    void lockClicked();
    void frequencyChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* newLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& text);
    QLineEdit* newField(QWidget* parent, const char* name, int top, int width = 148);
    QComboBox* newPopup(QWidget* parent, const char* name, int left, int top, int width);

    void field_TextChange(QLineEdit* field);
    void field_TextEdited(QLineEdit* field);
    void field_GotFocus(QLineEdit* field);
    void field_LostFocus(QLineEdit* field);
    void field_KeyDown(QLineEdit* field, int key);
    void reformat(QLineEdit* field);
    // The fields whose whole text is selected as they gain the focus.
    bool selectsOnFocus(const QLineEdit* field) const;
    // Annual Interest and Sales Tax Rate: percent text, never grouped.
    bool isRateField(const QLineEdit* field) const;
    // The thirteen fields in the order of the pages, each with the caption
    // beside it.
    QList<std::pair<QLineEdit*, QLabel*>> captionedFields() const;

    ControlMaker& mMake;
    QCheckBox* CheckBox_Locked = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* TextField_AmtFinanced = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* TextField_AnnInterest = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* TextField_Duration = nullptr;
    QComboBox* PopupMenu_Duration = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* PopupMenu_Compounded = nullptr;
    QLabel* Label14 = nullptr;
    QComboBox* PopupMenu_Frequency = nullptr;
    QLabel* Label15 = nullptr;
    DatePicker* DatePicker1 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* TextField_VehiclePrice = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* TextField_TradeInAmount = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* TextField_DownPayment = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* TextField_OwedOnTrade = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* TextField_SalesTaxRate = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* TextField_HomePrice = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* TextField_HomeDown = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* TextField_HomePropTax = nullptr;
    QLabel* Label24 = nullptr;
    QLineEdit* TextField_HomeInsurance = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* TextField_HomePMI = nullptr;

    BigNumber mAmountFinanced;               // follows TextField_AmtFinanced
    BigNumber mAnnualRate;                   // percent; follows TextField_AnnInterest
    QLineEdit* mSelectOnRelease = nullptr;   // the field a click has just brought the focus to
    // Each field's text before its last change and after it, so that an
    // edit by the user can be told from the text that was there.
    struct FieldTexts {
        QString before;
        QString now;
        // Where the user's typed "." became the decimal symbol, in the text
        // `pointsIn` (LoanText::typed).
        QList<qsizetype> typedPoints;
        QString pointsIn;
    };
    QHash<const QLineEdit*, FieldTexts> mFieldTexts;
};
