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
        result = entry * mRegisters.bgTotalValue / BigNumber(100);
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
    mRegisters.mSpecialDisplayValue = entry;
    mHost.showResult(result, shown(result));
    setLastCommand(tag);
    mHost.setCeState(false);
}

// ---- Tax and change due ----

BigNumber OperatorEngine::taxRate(const OperatorHost::Settings& s)
{
    // The rate's preference holds the shortest text that reads back as the
    // rate; read as a decimal, 7.3 is 7.3 and not the double next to it.
    return BigNumber::fromString(QString::number(s.program.taxRate, 'f', QLocale::FloatingPointShortest));
}

BigNumber OperatorEngine::taxOn(const BigNumber& amount, const OperatorHost::Settings& s)
{
    return amount * taxRate(s) / BigNumber(100);
}

void OperatorEngine::taxKey()
{
    // After a total the total is entered again as the first item.
    if (isClosed(mHistory))
        mHost.pressOperator(Op::Plus);
    mRegisters.mTaxFlag = false;
    // The amount is read from the display as shown, digit for digit; the
    // display is written only with the result.
    const BigNumber amount = displayValue();
    mRegisters.mSpecialDisplayValue = amount;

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
        mRegisters.mTaxFlag = true;
        mRegisters.mSpecialDisplayValue = result;
    } else {
        // A keyed amount: the amount with tax.
        result = amount * (BigNumber(1) + taxRate(s) / BigNumber(100));
    }
    mHost.showResult(result, shown(result));
    setLastCommand(kTagTax);
    mHost.setCeState(false);
}

void OperatorEngine::changeKey()
{
    if (mLastCommand != QStringView(kTagEquals))
        return;

    // The change is worked out from the total as shown and printed, so that
    // the tape adds up: a total of 1/3 shown as 0.33, paid with 0.33, gives
    // 0.00, not -0.00.
    const OperatorHost::Settings s = mHost.settings();
    const BigNumber tendered = displayValue();
    const QString amount = shown(mHost.cleanedDisplay());
    const QString total = shown(mRegisters.bgLastValue);
    const BigNumber change = tendered - NumberValue::read(total, s.program.numberSymbols(), s.base);
    const QString changeText = shown(change);

    setHistory(amount + QStringLiteral(" - ") + total + QStringLiteral(" = "));
    mHost.tape(amount + QStringLiteral("  "), QString());
    mHost.tape(total + QStringLiteral(" -"), QStringLiteral("Red"));
    mHost.tape(QString::fromUtf16(kSeparator), QString());
    mHost.tape(QStringLiteral("(Chg) ") + changeText + QStringLiteral(" ="), QString());
    mHost.tape(QString(), QString());
    mHost.showResult(change, changeText);
    setLastCommand(kTagChange);
    mHost.setCeState(false);
}

// ---- Memory ----

void OperatorEngine::memoryClearKey()
{
    mRegisters.bgMem1 = BigNumber();
    mHost.storeMemory(QStringLiteral("0"));
    mHost.setStatusMem(QStringLiteral("Mem: 0"));
    mHost.tape(QStringLiteral("Clear Mem"), kBlue);
    setLastCommand(QStringLiteral("MC"));
}

void OperatorEngine::memoryRecallKey()
{
    const BigNumber memory = mRegisters.bgMem1;
    if (mHost.settings().base == 10)
        mHost.showResult(memory, shown(memory));
    else   // whole digits of the current base, grouped with blanks
        mHost.setDisplayText(mHost.format(valueText(memory), 0, false, true));
    setLastCommand(QStringLiteral("MR"));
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
    const BigNumber memory = add ? mRegisters.bgMem1 + entry : mRegisters.bgMem1 - entry;
    mRegisters.bgMem1 = memory;
    mHost.storeMemory(NumberValue::text(memory, 10, s.resolution));
    mHost.setStatusMem(statusText(QStringLiteral("Mem: "), shown(memory), s.base));
    const QString tag = add ? QStringLiteral("M+") : QStringLiteral("M-");
    mHost.tape(basePrefix(s.base) + shown(entry) + QLatin1Char(' ') + tag, kBlue);
    mHost.setCeState(false);
    setLastCommand(tag);
}

}   // namespace Operators
