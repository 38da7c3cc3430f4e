// The engine's function keys (%, 1/x, square root, square), the tax and
// change-due keys and the memory keys.  The keys' roles and the order of
// their steps are described in OperatorEngine.h.

#include "mainwindow/operators/OperatorEngine.h"

#include "app/NumberValue.h"

#include <QLocale>

namespace Operators {

namespace {

const QString kTagTax = QStringLiteral("+Tax");
const QString kTagChange = QStringLiteral("Chg");
const QString kBlue = QStringLiteral("Blue");

}   // namespace

// ---- Percentage, reciprocal, square root and square ----

void OperatorEngine::percentKey() { functionKey(Function::Percent); }
void OperatorEngine::reciprocalKey() { functionKey(Function::Reciprocal); }
void OperatorEngine::squareRootKey() { functionKey(Function::SquareRoot); }
void OperatorEngine::squareKey() { functionKey(Function::Square); }

// The frame the four keys share: the result is computed before anything is
// written, so an entry the function cannot take leaves everything as it was.
void OperatorEngine::functionKey(Function f)
{
    const OperatorHost::Settings s = mHost.settings();
    const BigNumber entry = displayValue();
    BigNumber result;
    QString tag;
    switch (f) {
    case Function::Percent:
        // The entry percent of the running total, the product before the
        // division.  No look at the pending operator: the next key takes
        // the result like a typed entry.
        result = entry * mHost.totalValue() / BigNumber(100);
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
    mHost.specialDisplayValue() = entry;
    mHost.showResult(result, shown(result));
    mHost.setLastCommand(tag);
    mHost.setCeState(false);
}

// ---- Tax and change due ----

BigNumber OperatorEngine::taxRate(const OperatorHost::Settings& s)
{
    // The rate's preference holds the shortest text that reads back as the
    // rate; read as a decimal, 7.3 is 7.3 and not the double next to it.
    return BigNumber::fromString(QString::number(s.taxRate, 'f', QLocale::FloatingPointShortest));
}

BigNumber OperatorEngine::taxOn(const BigNumber& amount, const OperatorHost::Settings& s)
{
    return amount * taxRate(s) / BigNumber(100);
}

void OperatorEngine::taxKey()
{
    // After a total the total is entered again as the first item.
    if (isClosed(mHost.history()))
        mHost.pressOperator(Op::Plus);
    mHost.taxFlag() = false;
    // The amount is read from the display as shown, digit for digit; the
    // display is written only with the result.
    const BigNumber amount = displayValue();
    mHost.specialDisplayValue() = amount;

    const OperatorHost::Settings s = mHost.settings();
    if (amount.isZero()) {
        // Nothing to tax: show the rate as a fraction.
        mHost.setDisplayText(shown(NumberValue::text(taxRate(s) / BigNumber(100), 10, s.resolution)));
        return;
    }
    BigNumber result;
    if (!mHost.ceState()) {
        // A result (such as a total) is shown: the tax alone, which the
        // next operator key notes as the tax.
        result = taxOn(amount, s);
        mHost.taxFlag() = true;
        mHost.specialDisplayValue() = result;
    } else {
        // A keyed amount: the amount with tax.
        result = amount * (BigNumber(1) + taxRate(s) / BigNumber(100));
    }
    mHost.showResult(result, shown(result));
    mHost.setLastCommand(kTagTax);
    mHost.setCeState(false);
}

void OperatorEngine::changeKey()
{
    if (mHost.lastCommand() != QStringView(kTagEquals))
        return;

    // The change is worked out from the total as shown and printed, so that
    // the tape adds up: a total of 1/3 shown as 0.33, paid with 0.33, gives
    // 0.00, not -0.00.
    const OperatorHost::Settings s = mHost.settings();
    const BigNumber tendered = displayValue();
    const QString amount = shown(mHost.cleanedDisplay());
    const QString total = shown(mHost.lastValue());
    const BigNumber change = tendered - NumberValue::read(total, s.number.symbols, s.number.base);
    const QString changeText = shown(change);

    mHost.setHistory(amount + QStringLiteral(" - ") + total + QStringLiteral(" = "));
    mHost.tape(amount + QStringLiteral("  "), QString());
    mHost.tape(total + QStringLiteral(" -"), QStringLiteral("Red"));
    mHost.tape(QString::fromUtf16(kSeparator), QString());
    mHost.tape(QStringLiteral("(Chg) ") + changeText + QStringLiteral(" ="), QString());
    mHost.tape(QString(), QString());
    mHost.showResult(change, changeText);
    mHost.setLastCommand(kTagChange);
    mHost.setCeState(false);
}

// ---- Memory ----

void OperatorEngine::memoryClearKey()
{
    mHost.memory() = BigNumber();
    mHost.storeMemory(QStringLiteral("0"));
    mHost.setStatusMem(QStringLiteral("Mem: 0"));
    mHost.tape(QStringLiteral("Clear Mem"), kBlue);
    mHost.setLastCommand(QStringLiteral("MC"));
}

void OperatorEngine::memoryRecallKey()
{
    const BigNumber memory = mHost.memory();
    if (mHost.settings().number.base == 10)
        mHost.showResult(memory, shown(memory));
    else   // whole digits of the current base, grouped with blanks
        mHost.setDisplayText(mHost.format(valueText(memory), 0, false, true));
    mHost.setLastCommand(QStringLiteral("MR"));
    mHost.setCeState(false);
}

void OperatorEngine::memoryAddKey() { changeMemory(true); }
void OperatorEngine::memorySubtractKey() { changeMemory(false); }

// M+ and M-: the entry from the display added to or taken from the memory
// (before anything is written), stored as base-10 text, shown in the status
// bar and logged in blue, so a negative entry is not coloured red.
void OperatorEngine::changeMemory(bool add)
{
    const OperatorHost::Settings s = mHost.settings();
    const BigNumber entry = displayValue();
    const BigNumber memory = add ? mHost.memory() + entry : mHost.memory() - entry;
    mHost.memory() = memory;
    mHost.storeMemory(NumberValue::text(memory, 10, s.resolution));
    mHost.setStatusMem(statusText(QStringLiteral("Mem: "), shown(memory), s.number.base));
    const QString tag = add ? QStringLiteral("M+") : QStringLiteral("M-");
    mHost.tape(basePrefix(s.number.base) + shown(entry) + QLatin1Char(' ') + tag, kBlue);
    mHost.setCeState(false);
    mHost.setLastCommand(tag);
}

}   // namespace Operators
