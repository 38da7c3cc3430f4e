#pragma once

// The adding machine: the calculation's state and what every key of the
// calculator that computes does to it.  The operator keys (+ - x /), the
// equals key, the AC/CE key and the sign key; the function keys (%, 1/x,
// square root, square), the tax and change-due keys and the memory keys
// (MC, MR, M+, M-).
//
// The engine owns the calculation: the registers (running total, memory,
// item count, ...), the history line, the last-command tag and the keys'
// guard against double presses.  It lives as long as the main window, which
// only shows that state (the history and last-command fields, the status
// bar) and stores the memory, through OperatorHost.  The entry is the
// display's text, which digit entry types (mainwindow/entry/EntryDisplay.h).  The base, the
// symbols, the tax rate and the glyphs come from the host's settings as
// values, so the whole calculation can run without a window.
//
// A press of an operator key, in order:
//   guard (user presses only) -> new entry?  no: switch the pending
//   operator and stop -> another operator pending? press that key, retag
//   the history and stop -> take the entry -> (divide: refuse a zero
//   divisor) -> new calculation after a total -> count -> history note ->
//   apply the operator to the total -> tape lines -> average -> "Opr".
//
// The function, tax and memory keys write no history and (but for the
// change-due and memory keys) no tape: they leave a value in the display
// and a tag in the last-command field, and the next operator or equals key
// takes that value as its entry and writes the note from the tag.
//
// Number errors (BigNumberError) are not caught here: the press stops where
// it failed and what was done stays done.  Every key computes before it
// writes, so a refused operation (an overflow) counts and writes nothing.
// The window's key dispatch reports the error.

#include "mainwindow/operators/OperatorTexts.h"
#include "app/ProgramSettings.h"
#include "platform/BigNumber.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Operators {

// The registers of the adding machine.
struct Registers {
    BigNumber bgTotalValue;     // the total of the calculation in progress
    BigNumber bgLastValue;      // the last entry taken; after a total, the total
    BigNumber bgRunningTotal;   // the totals added up since the last clear (RT)
    BigNumber bgMem1;           // the memory
    std::int64_t nItems = 0;    // the entries of the calculation in progress
    // The operand a function or tax key leaves for the next operator key's
    // note, and whether the tax key left the tax alone.
    BigNumber mSpecialDisplayValue;
    bool mTaxFlag = false;
};

// What the engine reads of the main window, and how it shows its state.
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
    // The sign key turned the display round: `text` is the display's text
    // with its sign changed.  A shown result still stands for its value,
    // negated.
    virtual void showNegated(const QString& text) { setDisplayText(text); }
    // The display as a plain number text ("." as the point, no grouping).
    virtual QString cleanedDisplay() const = 0;
    // ZQ_CalcButton_AC's Second: an entry is being typed ("CE").
    virtual bool ceState() const = 0;
    virtual void setCeState(bool on) = 0;

    // The engine's state as the window shows it: LCD_History's text,
    // LCD_LastCommand and the status fields.
    virtual void showHistory(const QString& text) = 0;
    virtual void showLastCommand(const QString& tag) = 0;
    virtual void setStatusItems(const QString& text) = 0;
    virtual void setStatusAvg(const QString& text) = 0;
    virtual void setStatusRT(const QString& text) = 0;
    virtual void setStatusMem(const QString& text) = 0;
    // Keeps the memory across restarts (base-10 text).
    virtual void storeMemory(const QString& text) = 0;

    // The display form of a value text (the formatter with no key typed).
    virtual QString format(const QString& value, int formatCode, bool grouping, bool rounding) = 0;
    virtual void numberSystemBar(const BigNumber& value) = 0;
    virtual void tape(const QString& line, const QString& colour) = 0;
    // Presses another operator key in code; its handler runs to its end.
    virtual void pressOperator(Op key) = 0;

    struct Settings {
        // The settings the settings window edits, as the window holds them:
        // the tax rate (in percent, taxed as its decimal text), the item
        // count on the total line and the symbols among them.
        ProgramSettings program;
        int decimalsCode = 0;     // pFormat: 0 floating, k >= 1: k - 1 fixed decimals
        int base = 10;            // the display's base: 10, 16, 2 or 8
        bool ctrlOrCmd = false;   // isCtrl or isCmd
        int resolution = 128;     // scientific threshold of value texts
        KeyGlyphs glyphs;
    };
    virtual Settings settings() const = 0;
};

class OperatorEngine {
public:
    explicit OperatorEngine(OperatorHost& host) : mHost(host) {}

    // ---- The state ----
    const Registers& registers() const { return mRegisters; }
    // LCD_History's text: the notes of the calculation in progress, ending
    // with the pending operator's mark ("+ ") or, after a total, "= ".
    const QString& history() const { return mHistory; }
    // LCD_LastCommand: the tag of the last key that computed ("Opr", "EQ",
    // "%", "+Tax", "M+", ...); the operator keys read from it whether the
    // display holds a new entry.
    const QString& lastCommand() const { return mLastCommand; }
    // Tags written by the window's own keys (paste, the converter, a base
    // switch, the preferences-location item, start-up).
    void setLastCommand(const QString& tag);
    // The memory read back at start-up, shown in its status field.
    void restoreMemory(const BigNumber& memory);
    // A typed key after a total starts a new calculation: the history, the
    // total and the item count are cleared.
    void newCalculation();
    // The clear-tape key's part of the calculation: every register but the
    // memory cleared, the display at zero, the tag "CT".
    void clearCalculation();
    // The user pressed `key` (mouse or keyboard; nothing for a key that is
    // no operator key): the guard of every other operator key forgets its
    // last press, so only a repeat of the same key with nothing in between
    // (a bounce or a double click) is dropped.
    void userPressedKey(std::optional<Op> key);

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

    // The function keys (their arithmetic role; in base 16 the window types
    // their letters instead).  Each takes the entry from the display, digit
    // for digit, and shows its result with its tag ("%", "1/x", the square
    // root or x² glyph), keeping the entry as the operand of the next
    // operator key's note.  An entry the key cannot take (a zero under 1/x,
    // a negative under the root) changes nothing.
    //   %    the entry percent of the running total: "200 + 15 %" shows 30,
    //        which the next key takes as its entry ("200 + 30"; after
    //        "200 x", "200 x 30").
    void percentKey();
    void reciprocalKey();
    void squareRootKey();
    void squareKey();
    // Tax: after a total, the total is entered again first (through the
    // plus key).  The amount is read as shown and the rate as the decimal
    // text its preference holds, so every amount is taxed exactly.  A keyed
    // amount shows the amount with tax; a result (such as a total) shows the
    // tax alone.  Zero shows the rate as a fraction.
    void taxKey();
    // Change due, only right after a total: the amount tendered less the
    // total as printed, with a history line and five tape rows.
    void changeKey();
    // The memory keys.  M+ and M- add the entry to or take it from the
    // memory, store it, show it in the status field and log it in blue; MR
    // shows the memory; MC clears it.
    void memoryClearKey();
    void memoryRecallKey();
    void memoryAddKey();
    void memorySubtractKey();

    // The value the display stands for in the current base (0 while the
    // display shows a message).
    BigNumber displayValue() const;

private:
    // F(x): the display form with the user's format, grouping and rounding on.
    QString shown(const QString& value);
    QString shown(const BigNumber& value);
    // A value's canonical text in the current base.
    QString valueText(const BigNumber& value) const;
    void takeEntry(Op op);
    void refuseZeroDivisor();
    void writeAverage();
    // The tax rate in percent, and the tax on an amount (amount x rate / 100).
    static BigNumber taxRate(const OperatorHost::Settings& s);
    static BigNumber taxOn(const BigNumber& amount, const OperatorHost::Settings& s);
    enum class Function { Percent, Reciprocal, SquareRoot, Square };
    void functionKey(Function f);
    void changeMemory(bool add);
    void setHistory(const QString& text);
    // The display at zero, the history, the registers but the memory and
    // their status fields cleared.
    void clearRegisters();

    OperatorHost& mHost;
    Registers mRegisters;
    QString mHistory;
    QString mLastCommand;
    // When + - x / (in this order) last accepted a press from the user, in
    // clock microseconds (kNeverAccepted: none since another key).
    std::array<std::int64_t, 4> mKeyAccepted = {kNeverAccepted, kNeverAccepted, kNeverAccepted, kNeverAccepted};
};

}   // namespace Operators
