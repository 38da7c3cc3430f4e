// The main window's memory keys (MC, MR, M+, M-) and the dual function keys:
// tax, change due, percentage, reciprocal, square root and square.  In base
// 16 the dual keys type their letters instead.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/Globals.h"

#include <cmath>

namespace {

// The tape prefix and the status suffix that mark a value outside base 10.
QString tapePrefix()
{
    switch (Globals::CurrentNumberSystem) {
    case 16: return QStringLiteral("(&h) ");
    case 2: return QStringLiteral("(&b) ");
    case 8: return QStringLiteral("(&o) ");
    default: return QString();
    }
}

QString statusSuffix()
{
    switch (Globals::CurrentNumberSystem) {
    case 16: return QStringLiteral(" (Hex)");
    case 2: return QStringLiteral(" (Bin)");
    case 8: return QStringLiteral(" (Oct)");
    default: return QString();
    }
}

// The value as a double, or false when it lies outside the range of a
// double (too large, or so small that it would read as zero).
bool toDoubleInRange(const BigNumber& value, double& out)
{
    out = value.nearestDouble();
    return std::isfinite(out) && (out != 0 || value.isZero());
}

}  // namespace

// ---- Memory ----

void Window_Main::ZQ_CalcButton_MClear_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    bgMem1 = BigNumber();
    App::instance().SetPrefs(QStringLiteral("Mem1"), QStringLiteral("0"));
    Status_Mem->setText(QStringLiteral("Mem: 0"));
    Globals::Tape(QStringLiteral("Clear Mem"), QStringLiteral("Blue"));
    LCD_LastCommand->setText(QStringLiteral("MC"));
}

void Window_Main::ZQ_CalcButton_MRecall_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    if (Globals::CurrentNumberSystem == 10)
        showResult(bgMem1);
    else   // whole digits of the current base, grouped with blanks
        LCD_Main->setText(zq_Format(Globals::bgSTR(bgMem1, -1), QString(), 0, false, true));
    LCD_LastCommand->setText(QStringLiteral("MR"));
    ZQ_CalcButton_AC->setSecond(false);
}

// M+ and M-: the entry from the display added to or taken from the memory,
// stored, shown in the status bar and logged in blue.
void Window_Main::changeMemory(Window_Main& w, bool add)
{
    const BigNumber entry = Globals::bgVAL(QString(), -1);
    w.bgMem1 = add ? w.bgMem1 + entry : w.bgMem1 - entry;
    App::instance().SetPrefs(QStringLiteral("Mem1"), Globals::bgSTR(w.bgMem1, 10));
    w.Status_Mem->setText(QStringLiteral("Mem: ") + w.displayForm(w.bgMem1) + statusSuffix());
    const QString tag = add ? QStringLiteral("M+") : QStringLiteral("M-");
    Globals::Tape(tapePrefix() + w.displayForm(entry) + QLatin1Char(' ') + tag, QStringLiteral("Blue"));
    w.ZQ_CalcButton_AC->setSecond(false);
    w.LCD_LastCommand->setText(tag);
}

void Window_Main::ZQ_CalcButton_MPlus_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    changeMemory(*this, true);
}

void Window_Main::ZQ_CalcButton_MMinus_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    changeMemory(*this, false);
}

// ---- Tax and change due ----

void Window_Main::ZQ_CalcButton_Tax_D_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    if (ZQ_CalcButton_Tax_D->Second()) {
        HandleDigits(ZQ_CalcButton_Tax_D->Text2());
        return;
    }
    double amount = 0;
    if (!toDoubleInRange(Globals::bgVAL(QString(), -1), amount))
        return;   // no double holds it: the press changes nothing

    // After a total the total is entered again as the first item.
    if (LCD_History->Text().endsWith(QLatin1String("= ")))
        ZQ_CalcButton_Plus->ProcessClick(ZQ_CalcButton::ClickOrigin::Program);
    mTaxFlag = false;
    // The amount is read from the display as shown (the plus key shows the
    // same value again, so it is still in range); the display is written
    // only with the result.  Its cleaned text has "." as the point, which
    // would read as a grouping symbol where the decimal symbol is ",".
    amount = Globals::bgVAL(QString(), -1).toDouble();
    mSpecialDisplayValue = amount;

    if (amount == 0) {
        // Nothing to tax: show the rate as a fraction.
        LCD_Main->setText(zq_Format(QString::number(mTaxRate / 100, 'g', 15), QString(), pFormat, true, true));
        return;
    }
    BigNumber result;
    if (!ZQ_CalcButton_AC->Second()) {
        // A result (such as a total) is shown: the tax alone.
        mTaxFlag = true;
        result = BigNumber(amount) * BigNumber(mTaxRate) / BigNumber(100);
        mSpecialDisplayValue = (mTaxRate / 100) * amount;
    } else {
        // A keyed amount: the amount with tax.
        result = BigNumber(amount) * (BigNumber(1) + BigNumber(mTaxRate) / BigNumber(100));
    }
    showResult(result);
    LCD_LastCommand->setText(QStringLiteral("+Tax"));
    ZQ_CalcButton_AC->setSecond(false);
}

void Window_Main::ZQ_CalcButton_Chg_C_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    if (ZQ_CalcButton_Chg_C->Second()) {
        HandleDigits(ZQ_CalcButton_Chg_C->Text2());
        return;
    }
    if (LCD_LastCommand->Text() != QLatin1String("EQ"))
        return;

    // The change is worked out from the total as shown and printed, so that
    // the tape adds up: a total of 1/3 shown as 0.33, paid with 0.33, gives
    // 0.00, not -0.00.
    const BigNumber tendered = Globals::bgVAL(QString(), -1);
    const QString amount = zq_Format(LCDTextCleaned(), QString(), pFormat, true, true);
    const QString total = displayForm(bgLastValue);
    const BigNumber change = tendered - Globals::bgVAL(total, -1);
    const QString changeText = displayForm(change);

    LCD_History->setText(amount + QStringLiteral(" - ") + total + QStringLiteral(" = "));
    Globals::Tape(amount + QStringLiteral("  "));
    Globals::Tape(total + QStringLiteral(" -"), QStringLiteral("Red"));
    Globals::Tape(ZQ_Repeat(QStringLiteral("-"), 30));
    Globals::Tape(QStringLiteral("(Chg) ") + changeText + QStringLiteral(" ="));
    Globals::Tape(QString());
    LCD_Main->setText(changeText);
    rememberShown(change);
    LCD_LastCommand->setText(QStringLiteral("Chg"));
    ZQ_CalcButton_AC->setSecond(false);
}

// ---- Percentage, reciprocal, square root and square ----

enum class Window_Main::Function { Percent, Reciprocal, SquareRoot, Square };

// The frame the four function keys share: the letter in base 16; otherwise
// the function of the entry, shown as a fresh result with its tag, the
// entry kept as the operand for the next operator key's note.  An entry the
// function cannot take (a zero under 1/x, a negative under the root, a value
// outside the range of a double) leaves everything as it was.
void Window_Main::runFunctionKey(Window_Main& w, ZQ_CalcButton* key, Function f, const QString& tag)
{
    if (key->Second()) {
        w.HandleDigits(key->Text2());
        return;
    }
    const BigNumber entry = Globals::bgVAL(QString(), -1);
    double operand = 0;
    if (!toDoubleInRange(entry, operand))
        return;
    BigNumber result;
    switch (f) {
    case Function::Percent:
        result = BigNumber(operand) * w.bgTotalValue / BigNumber(100);
        break;
    case Function::Reciprocal:
        if (entry.isZero())
            return;
        result = BigNumber(1) / entry;
        break;
    case Function::SquareRoot:
        if (entry.isNegative())
            return;
        result = entry.sqrt();
        break;
    case Function::Square:
        result = entry * entry;
        break;
    }
    w.mSpecialDisplayValue = operand;
    w.showResult(result);
    w.LCD_LastCommand->setText(tag);
    w.ZQ_CalcButton_AC->setSecond(false);
}

void Window_Main::ZQ_CalcButton_Per_B_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    runFunctionKey(*this, ZQ_CalcButton_Per_B, Function::Percent, QStringLiteral("%"));
}

void Window_Main::ZQ_CalcButton_Inv_A_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    runFunctionKey(*this, ZQ_CalcButton_Inv_A, Function::Reciprocal, QStringLiteral("1/x"));
}

void Window_Main::ZQ_CalcButton_SqRt_E_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    runFunctionKey(*this, ZQ_CalcButton_SqRt_E, Function::SquareRoot, App::instance().aSquareRt);
}

void Window_Main::ZQ_CalcButton_Sq_F_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    runFunctionKey(*this, ZQ_CalcButton_Sq_F, Function::Square, App::instance().aXSquared);
}

void Window_Main::ZQ_CalcButton_SqRt_E_Open()
{
    ZQ_CalcButton_SqRt_E->setText(App::instance().aSquareRt);
}

void Window_Main::ZQ_CalcButton_Sq_F_Open()
{
    ZQ_CalcButton_Sq_F->setText(App::instance().aXSquared);
}
