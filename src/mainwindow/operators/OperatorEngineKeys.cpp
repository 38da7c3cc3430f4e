// The engine's function keys (%, 1/x, square root, square), the tax and
// change-due keys and the memory keys.  The keys' roles and the order of
// their steps are described in OperatorEngine.h.

#include "mainwindow/operators/OperatorEngine.h"

#include "app/NumberValue.h"

#include <cmath>

namespace Operators {

namespace {

// The value as a double, or false when it lies outside the range of a
// double (too large, or so small that it would read as zero).
bool toDoubleInRange(const BigNumber& value, double& out)
{
    out = value.nearestDouble();
    return std::isfinite(out) && (out != 0 || value.isZero());
}

const QString kTagTax = QStringLiteral("+Tax");
const QString kTagChange = QStringLiteral("Chg");
const QString kBlue = QStringLiteral("Blue");

}  // namespace

// ---- Percentage, reciprocal, square root and square ----

void OperatorEngine::percentKey() { functionKey(Function::Percent); }
void OperatorEngine::reciprocalKey() { functionKey(Function::Reciprocal); }
void OperatorEngine::squareRootKey() { functionKey(Function::SquareRoot); }
void OperatorEngine::squareKey() { functionKey(Function::Square); }

// The frame the four keys share: the result is computed before anything is
// written, so an entry the function cannot take leaves everything as it was.
void OperatorEngine::functionKey(Function f)
{
    const OperatorHost::Settings s = host_.settings();
    const BigNumber entry = displayValue();
    double operand = 0;
    if (!toDoubleInRange(entry, operand))
        return;
    BigNumber result;
    QString tag;
    switch (f) {
    case Function::Percent:
        // The entry as the nearest double, the running total in full; the
        // product before the division.  No look at the pending operator:
        // the next key takes the result like a typed entry.
        result = BigNumber(operand) * host_.totalValue() / BigNumber(100);
        tag = QStringLiteral("%");
        break;
    case Function::Reciprocal:
        if (entry.isZero())
            return;
        result = BigNumber(1) / entry;
        tag = QStringLiteral("1/x");
        break;
    case Function::SquareRoot:
        if (entry.isNegative())
            return;
        result = entry.sqrt();
        tag = s.glyphs.squareRoot;
        break;
    case Function::Square:
        result = entry * entry;
        tag = s.glyphs.xSquared;
        break;
    }
    host_.specialDisplayValue() = operand;
    host_.showResult(result, shown(result));
    host_.setLastCommand(tag);
    host_.setCeState(false);
}

// ---- Tax and change due ----

void OperatorEngine::taxKey()
{
    double amount = 0;
    if (!toDoubleInRange(displayValue(), amount))
        return;   // no double holds it: the press changes nothing

    // After a total the total is entered again as the first item.
    if (isClosed(host_.history()))
        host_.pressOperator(Op::Plus);
    host_.taxFlag() = false;
    // The amount is read from the display as shown (the plus key shows the
    // same value again, so it is still in range); the display is written
    // only with the result.  Its cleaned text has "." as the point, which
    // would read as a grouping symbol where the decimal symbol is ",".
    amount = displayValue().toDouble();
    host_.specialDisplayValue() = amount;

    const OperatorHost::Settings s = host_.settings();
    if (amount == 0) {
        // Nothing to tax: show the rate as a fraction.
        host_.setDisplayText(host_.format(QString::number(s.taxRate / 100, 'g', 15), s.pFormat, true, true));
        return;
    }
    BigNumber result;
    if (!host_.ceState()) {
        // A result (such as a total) is shown: the tax alone.
        host_.taxFlag() = true;
        result = BigNumber(amount) * BigNumber(s.taxRate) / BigNumber(100);
        host_.specialDisplayValue() = (s.taxRate / 100) * amount;
    } else {
        // A keyed amount: the amount with tax.
        result = BigNumber(amount) * (BigNumber(1) + BigNumber(s.taxRate) / BigNumber(100));
    }
    host_.showResult(result, shown(result));
    host_.setLastCommand(kTagTax);
    host_.setCeState(false);
}

void OperatorEngine::changeKey()
{
    if (host_.lastCommand() != QStringView(kTagEquals))
        return;

    // The change is worked out from the total as shown and printed, so that
    // the tape adds up: a total of 1/3 shown as 0.33, paid with 0.33, gives
    // 0.00, not -0.00.
    const OperatorHost::Settings s = host_.settings();
    const BigNumber tendered = displayValue();
    const QString amount = shown(host_.cleanedDisplay());
    const QString total = shown(host_.lastValue());
    const BigNumber change = tendered - NumberValue::read(total, s.number.symbols, s.number.base);
    const QString changeText = shown(change);

    host_.setHistory(amount + QStringLiteral(" - ") + total + QStringLiteral(" = "));
    host_.tape(amount + QStringLiteral("  "), QString());
    host_.tape(total + QStringLiteral(" -"), QStringLiteral("Red"));
    host_.tape(QString::fromUtf16(kSeparator), QString());
    host_.tape(QStringLiteral("(Chg) ") + changeText + QStringLiteral(" ="), QString());
    host_.tape(QString(), QString());
    host_.showResult(change, changeText);
    host_.setLastCommand(kTagChange);
    host_.setCeState(false);
}

// ---- Memory ----

void OperatorEngine::memoryClearKey()
{
    host_.memory() = BigNumber();
    host_.storeMemory(QStringLiteral("0"));
    host_.setStatusMem(QStringLiteral("Mem: 0"));
    host_.tape(QStringLiteral("Clear Mem"), kBlue);
    host_.setLastCommand(QStringLiteral("MC"));
}

void OperatorEngine::memoryRecallKey()
{
    const BigNumber memory = host_.memory();
    if (host_.settings().number.base == 10)
        host_.showResult(memory, shown(memory));
    else   // whole digits of the current base, grouped with blanks
        host_.setDisplayText(host_.format(valueText(memory), 0, false, true));
    host_.setLastCommand(QStringLiteral("MR"));
    host_.setCeState(false);
}

void OperatorEngine::memoryAddKey() { changeMemory(true); }
void OperatorEngine::memorySubtractKey() { changeMemory(false); }

// M+ and M-: the entry from the display added to or taken from the memory
// (before anything is written), stored as base-10 text, shown in the status
// bar and logged in blue, so a negative entry is not coloured red.
void OperatorEngine::changeMemory(bool add)
{
    const OperatorHost::Settings s = host_.settings();
    const BigNumber entry = displayValue();
    const BigNumber memory = add ? host_.memory() + entry : host_.memory() - entry;
    host_.memory() = memory;
    host_.storeMemory(NumberValue::text(memory, 10, s.resolution));
    host_.setStatusMem(statusText(QStringLiteral("Mem: "), shown(memory), s.number.base));
    const QString tag = add ? QStringLiteral("M+") : QStringLiteral("M-");
    host_.tape(basePrefix(s.number.base) + shown(entry) + QLatin1Char(' ') + tag, kBlue);
    host_.setCeState(false);
    host_.setLastCommand(tag);
}

}  // namespace Operators
