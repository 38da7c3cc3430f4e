#pragma once

// The adding machine: what the operator keys (+ - x /), the equals key, the
// AC/CE key and the sign key do to the calculation.  One engine serves the
// four operator keys; it reaches the window only through OperatorHost, so
// the whole calculation can run without a window.
//
// A press of an operator key, in order:
//   guard (user presses only) -> new entry?  no: switch the pending
//   operator and stop -> another operator pending? press that key, retag
//   the history and stop -> take the entry -> (divide: refuse a zero
//   divisor) -> new calculation after a total -> count -> history note ->
//   apply the operator to the total -> tape lines -> average -> "Opr".
//
// Number errors (BigNumberError) are not caught here: the press stops where
// it failed, what was done stays done, and the application's exception
// boundary reports the error.

#include "mainwindow/operators/OperatorTexts.h"
#include "platform/BigNumber.h"

#include <QString>

#include <cstdint>

namespace Operators {

// What the engine reads and writes of the main window.
class OperatorHost {
public:
    virtual ~OperatorHost() = default;

    // LCD_Main.  displayText() is the text as shown; the engine never reads
    // a number from it while displayError() holds.  Writing the display ends
    // the error state; showDisplayError() puts a message there and starts it.
    virtual QString displayText() const = 0;
    virtual void setDisplayText(const QString& text) = 0;
    virtual bool displayError() const = 0;
    virtual void showDisplayError(const QString& message) = 0;
    // Shows a computed value: `text` is its display form, and the display
    // stands for `value` itself until something else is written there.
    virtual void showResult(const BigNumber& value, const QString& text)
    {
        (void)value;
        setDisplayText(text);
    }
    // The display as a plain number text ("." as the point, no grouping).
    virtual QString cleanedDisplay() const = 0;

    virtual QString history() const = 0;                 // LCD_History's Text
    virtual void setHistory(const QString& text) = 0;
    virtual QString lastCommand() const = 0;             // LCD_LastCommand
    virtual void setLastCommand(const QString& tag) = 0;
    virtual bool ceState() const = 0;                    // ZQ_CalcButton_AC's Second
    virtual void setCeState(bool on) = 0;
    virtual void setStatusItems(const QString& text) = 0;
    virtual void setStatusAvg(const QString& text) = 0;
    virtual void setStatusRT(const QString& text) = 0;

    // The display form of a value text (the formatter with no key typed).
    virtual QString format(const QString& value, int formatCode, bool grouping, bool rounding) = 0;
    virtual void numberSystemBar(const BigNumber& value) = 0;
    virtual void tape(const QString& line, const QString& colour) = 0;
    // Presses another operator key in code; its handler runs to its end.
    virtual void pressOperator(Op key) = 0;

    // Registers and settings.
    virtual BigNumber& totalValue() = 0;      // bgTotalValue
    virtual BigNumber& lastValue() = 0;       // bgLastValue
    virtual BigNumber& runningTotal() = 0;    // bgRunningTotal
    virtual std::int64_t& items() = 0;        // nItems
    // The key's guard memory for acceptKeyPress().
    virtual std::int64_t& keyAccepted(Op key) = 0;

    struct Settings {
        int pFormat = 0;
        double specialDisplayValue = 0;   // mSpecialDisplayValue
        double taxRate = 0;               // mTaxRate
        bool taxFlag = false;             // mTaxFlag
        bool showItems = true;            // mShowItems
        bool ctrlOrCmd = false;           // isCtrl or isCmd
    };
    virtual Settings settings() const = 0;
};

class OperatorEngine {
public:
    explicit OperatorEngine(OperatorHost& host) : host_(host) {}

    // One press of +, -, x or /.  `fromUser` presses (mouse or keyboard) go
    // through the key's 150 ms guard; presses made in code do not.
    void operatorKey(Op op, bool fromUser, std::int64_t nowMicros);
    // One press of the equals key (no guard).
    void equalsKey();
    // One press of the AC key: clears the entry while it shows "CE", else
    // the whole calculation.
    void clearKey();
    // One press of the sign key.
    void signKey();

    // The value the display stands for in the current base (0 while the
    // display shows a message).
    BigNumber displayValue() const;

private:
    // F(x): the display form with the user's format, grouping and rounding on.
    QString shown(const QString& value);
    QString shown(const BigNumber& value);
    void takeEntry(Op op);
    void refuseZeroDivisor();
    void writeAverage();

    OperatorHost& host_;
};

}  // namespace Operators
