// The adding machine without a window: whole key sequences on the operator
// engine, checked against what the display, history, status bar and tape
// must show.

#include "FakeCalculator.h"
#include "TestPrinting.h"

#include "app/App.h"
#include "platform/BigNumber.h"

#include <gtest/gtest.h>

#include <QString>

using Operators::Op;

namespace {

const QString kAny = QStringLiteral("*");   // a field the case does not check

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// The multiply and divide glyphs.
QString times() { return QStringLiteral(u"\u00D7"); }
QString divide() { return QStringLiteral(u"\u00F7"); }
// The separator row that each total in these cases writes ahead of its count and total line.
const QString kSep = QStringLiteral("<RC0>------------------------------");

// Each text field is compared with the FakeCalculator field of the same role unless it is kAny;
// base goes into keySettings.base before the script runs.
struct Case {
    const char* name;
    int base;
    QString script;
    QString display;
    QString history;
    QString items;
    QString avg;
    QString rt;
    QStringList rows;   // empty: not checked
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OperatorEngineTest : public ::testing::TestWithParam<Case> {
protected:
    // Sets the program's glyphs once before any case, since the expected history and tape rows
    // contain the multiply and divide glyphs.
    static void SetUpTestSuite() { App::instance().setGlyphs(); }
};

TEST_P(OperatorEngineTest, KeySequence)
{
    const Case& c = GetParam();
    // A fresh calculator per case, so no register, tape row or clock value carries over from
    // another case.
    FakeCalculator calc;
    calc.keySettings.base = c.base;
    calc.run(c.script);
    if (c.display != kAny) {
        EXPECT_EQ(calc.display, c.display);
    }
    if (c.history != kAny) {
        EXPECT_EQ(calc.historyText, c.history);
    }
    if (c.items != kAny) {
        EXPECT_EQ(calc.statusItems, c.items);
    }
    if (c.avg != kAny) {
        EXPECT_EQ(calc.statusAvg, c.avg);
    }
    if (c.rt != kAny) {
        EXPECT_EQ(calc.statusRT, c.rt);
    }
    if (!c.rows.isEmpty()) {
        EXPECT_EQ(calc.rows, c.rows);
    }
}

// Avg is the total over the item count, four places in base 10: "2 + 3 * 4 =" gives (2 + 3) × 4 =
// 20 over 3 items, "Avg: 6.6667". RT grows with each =, so "5 + 3 = =" gives 16.
std::vector<Case> cases()
{
    const QString x = times(), d = divide();
    // clang-format off
    return {
        {"AddTwo", 10, "5 + 3 +", "8", "5 + 3 + ", "Items: 2", "Avg: 4.0000", "RT: 0",
         {"<RC0>5  ", "<RC0>3 +"}},
        {"AddTwoThenEquals", 10, "5 + 3 + =", "8", "5 + 3 = ", "Items: 2", "Avg: 4.0000", "RT: 8",
         {"<RC0>5  ", "<RC0>3 +", kSep, "<RC0>[2 Items]" + blanks(18) + "8 =", ""}},
        {"EqualsTakesTheWaitingEntry", 10, "5 + 3 =", "8", "5 + 3 = ", "Items: 2", "Avg: 4.0000", "RT: 8", {}},
        {"SubtractIsRed", 10, "10 - 4 -", "6", "10 - 4 - ", "Items: 2", "Avg: 3.0000", kAny,
         {"<RC0>10  ", "<RC1>4 -"}},
        {"LeftToRightNoPrecedence", 10, "2 + 3 * 4 =", "20", "2 + 3 " + x + " 4 = ", "Items: 3", "Avg: 6.6667",
         "RT: 20",
         {"<RC0>2  ", "<RC0>3 +", "<RC0>4 " + x, kSep, "<RC0>[3 Items]" + blanks(17) + "20 =", ""}},
        {"Multiply", 10, "3 * 4 *", "12", "3 " + x + " 4 " + x + " ", "Items: 2", "Avg: 6.0000", kAny,
         {"<RC0>3  ", "<RC0>4 " + x}},
        {"Divide", 10, "12 / 4 /", "3", "12 " + d + " 4 " + d + " ", "Items: 2", "Avg: 1.5000", kAny, {}},
        {"ZeroDivisorRefused", 10, "12 / 0 /", "Divide by zero error", "12 = ", "Items: 1", "Avg: 12.0000",
         "RT: 0",
         {"<RC0>12  ", "<RC0>0 " + d, kSep, "<RC0>Divide by zero error =", ""}},
        {"EqualsPrintsNothingAfterRefusal", 10, "8 / 0 =", "Divide by zero error", "8 + ", "Items: 1", kAny,
         "RT: 0",
         {"<RC0>8  ", "<RC0>0 " + d, kSep, "<RC0>Divide by zero error =", ""}},
        {"MinusAfterRefusedReplayStartsAtZero", 10, "8 / 0 - 5 -", "-5", "5 - ", "Items: 1", "Avg: -5.0000",
         kAny, {}},
        {"MultiplyAfterRefusedReplayStartsAtZero", 10, "8 / 0 * 5 *", "0", "5 " + x + " ", "Items: 1", kAny,
         kAny, {}},
        {"MessageReadsAsZero", 10, "8 / 0 / +", "0", "0 + ", "Items: 1", "Avg: 0.0000", kAny, {}},
        {"MessageReadsAsZeroInHex", 16, "8 / 0 / +", "0", "0 + ", "Items: 1", kAny, kAny, {}},
        {"SignKeyIgnoresMessage", 10, "8 / 0 / +/-", "Divide by zero error", kAny, kAny, kAny, kAny, {}},
        {"SecondPlusAddsOnce", 10, "5 + +", "5", "5 + ", "Items: 1", kAny, kAny, {"<RC0>5  "}},
        {"OperatorSwitch", 10, "5 + - * +", "5", "5 + ", "Items: 1", kAny, kAny, {"<RC0>5  "}},
        {"SwitchOnEmptyHistoryDoesNothing", 10, "- * /", "0", "", "Items: 0", "Avg: 0", kAny, {}},
        {"PlusAfterTotalStartsNewSum", 10, "5 + 3 = +", "8", "8 + ", "Items: 1", "Avg: 8.0000", "RT: 8", {}},
        {"EqualsTwiceAddsRunningTotalTwice", 10, "5 + 3 = =", "8", "5 + 3 = ", kAny, kAny, "RT: 16", {}},
        {"EqualsOnClearedMachine", 10, "=", "0", "= ", "Items: 0", "Avg: 0", "RT: 0",
         {kSep, "<RC0>[0 Items]" + blanks(18) + "0 =", ""}},
        {"ClearEntryKeepsCalculation", 10, "5 + 3 AC 2 =", "7", "5 + 2 = ", "Items: 2", kAny, "RT: 7", {}},
        {"FullClear", 10, "5 + 3 = 4 AC AC", "0", "", "Items: 0", "Avg: 0", "RT: 0", {}},
        {"NegativeEntryIsRed", 10, "5 +/- +", "-5", "-5 + ", "Items: 1", kAny, kAny, {"<RC1>-5  "}},
        {"SignTwiceRestores", 10, "12.5 +/- +/-", "12.5", "", "Items: 0", kAny, kAny, {}},
        {"SignOnZeroDoesNothing", 10, "+/-", "0", "", kAny, kAny, kAny, {}},
        {"PointOneAndPointTwo", 10, "0.1 + 0.2 =", "0.3", kAny, kAny, kAny, "RT: 0.3", {}},
        {"ThirdTimesThree", 10, "1 / 3 * 3 =", "1", kAny, kAny, kAny, "RT: 1", {}},
        {"FortyDigitProduct", 10, "12345678901234567890 * 98765432109876543210 =",
         "1,219,326,311,370,217,952,237,463,801,111,263,526,900", kAny, "Items: 2", kAny, kAny, {}},
        {"HexSum", 16, "FF + 1 + =", "100", kAny, "Items: 2", "Avg: 80 (Hex)", "RT: 100 (Hex)",
         {"<RC0>(&h) FF  ", "<RC0>(&h) 1 +", kSep, "<RC0>[2 Items]" + blanks(10) + "(Hex) 100 =", ""}},
        {"BinaryPrefix", 2, "101 - 1 -", "100", kAny, kAny, kAny, kAny, {"<RC0>(&b) 101  ", "<RC1>(&b) 1 -"}},
        {"OctalPrefix", 8, "17 * 2 *", "36", kAny, kAny, "Avg: 17 (Oct)", kAny,
         {"<RC0>(&o) 17  ", "<RC0>(&o) 2 " + times()}},
    };
    // clang-format on
}

// The case name becomes the test name, so each name must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Sequences, OperatorEngineTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class OperatorEngineStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { App::instance().setGlyphs(); }
};

// The registers behind the display keep the full precision.
TEST_F(OperatorEngineStateTest, RegistersKeepFullPrecision)
{
    FakeCalculator calc;
    calc.run("1 / 3 /");
    EXPECT_EQ(calc.display, "0.33333333");   // eight places shown ...
    // The display rounds to eight places while the total register holds "0." followed by 76
    // threes.
    EXPECT_EQ(calc.registers().bgTotalValue.toString(), QString(76, QLatin1Char('3')).prepend("0."));   // ... 76 kept
}

TEST_F(OperatorEngineStateTest, EntryCountsAsDisplayed)
{
    FakeCalculator calc;
    calc.keySettings.decimalsCode = 3;   // two fixed places
    calc.run("1.006 +");
    EXPECT_EQ(calc.display, "1.01");
    // With two fixed places the entry is taken as shown: 1.006 becomes 1.01 in the register, not
    // 1.006.
    EXPECT_EQ(calc.registers().bgLastValue.toString(), "1.01");
    // A divisor that shows as zero is a zero divisor.
    calc.run("/ 0.001 /");
    // 0.001 shows as 0.00 with two places, so it is refused as a zero divisor and the tape notes
    // it as 0.00.
    EXPECT_EQ(calc.display, "Divide by zero error");
    EXPECT_EQ(calc.rows.at(1), "<RC0>0.00 " + divide());
}

// The registers live with the engine from one press to the next; the
// clear-tape key clears all of them but the memory.
TEST_F(OperatorEngineStateTest, RegistersLiveWithTheEngine)
{
    FakeCalculator calc;
    // Trace: M+ stores 7; "2 + 3 =" leaves a running total of 5; the 4 after the total starts a
    // new calculation, so 4 + 5 gives total 9, last 5, 2 items; the 6 is still being typed.
    calc.run("7 M+ 2 + 3 = 4 + 5 + 6");
    const Operators::Registers& r = calc.registers();
    EXPECT_EQ(r.bgTotalValue, BigNumber(9));
    EXPECT_EQ(r.bgLastValue, BigNumber(5));
    EXPECT_EQ(r.bgRunningTotal, BigNumber(5));
    EXPECT_EQ(r.bgMem1, BigNumber(7));
    EXPECT_EQ(r.nItems, 2);
    EXPECT_EQ(calc.engine.history(), "4 + 5 + ");
    EXPECT_EQ(calc.engine.lastCommand(), "Opr");

    // Everything except the memory register resets, and the host is told to show an empty history,
    // "CT" and a zero display.
    calc.engine.clearCalculation();
    EXPECT_EQ(r.bgTotalValue, BigNumber());
    EXPECT_EQ(r.bgLastValue, BigNumber());
    EXPECT_EQ(r.bgRunningTotal, BigNumber());
    EXPECT_EQ(r.nItems, 0);
    EXPECT_EQ(r.bgMem1, BigNumber(7));
    EXPECT_EQ(calc.historyText, "");
    EXPECT_EQ(calc.lastCommandText, "CT");
    EXPECT_EQ(calc.display, "0");
    EXPECT_EQ(calc.statusRT, "RT: 0");
}

TEST_F(OperatorEngineStateTest, ControlRepeatsTheLastEntry)
{
    FakeCalculator calc;
    calc.run("3 * 4 *");
    // The engine reads ctrlOrCmd through settings(), so setting it here affects the next press:
    // "*" counts the last entry 4 again, 12 × 4 = 48, a third item.
    calc.keySettings.ctrlOrCmd = true;
    calc.run("*");
    EXPECT_EQ(calc.display, "48");
    EXPECT_EQ(calc.statusItems, "Items: 3");
    // A typed entry wins over the repeat.
    calc.run("2 *");
    // The typed 2 is used instead of the repeated 4: 48 × 2 = 96.
    EXPECT_EQ(calc.display, "96");
}

TEST_F(OperatorEngineStateTest, HiddenItemCountAndNegativeTotal)
{
    FakeCalculator calc;
    calc.keySettings.program.showItems = false;
    calc.run("5 - 8 =");
    // Row 3 is the total row after the two entry rows and the separator; 5 − 8 gives −3.
    EXPECT_EQ(calc.rows.at(3), "<RC1> -3 =");   // a negative total without the count is red
}

TEST_F(OperatorEngineStateTest, LongTotalLineKeepsOneBlank)
{
    FakeCalculator calc;
    calc.run("99999999999999999999 + =");
    // Row 2 follows the single entry row and the separator; the long total leaves only the blanks
    // shown between the count and the number.
    EXPECT_EQ(calc.rows.at(2), "<RC0>[1 Items]  99,999,999,999,999,999,999 =");
}

TEST_F(OperatorEngineStateTest, FunctionKeyNotesAndTaxLines)
{
    FakeCalculator calc;
    calc.keySettings.program.taxRate = 6.875;
    // The tax key leaves the amount with tax shown and the amount kept.
    calc.run("100 + 100 Tax");
    ASSERT_EQ(calc.display, "106.875");
    calc.run("+");
    // The next "+" adds the amount and its tax as two separate items, 100 + 100 + 6.875 = 206.875.
    EXPECT_EQ(calc.historyText, "100 + 100 + 6.875 (Tax) + ");
    EXPECT_EQ(calc.rows.mid(1), QStringList({"<RC0>100 +", "<RC0>(Tax) 6.875 +"}));
    EXPECT_EQ(calc.display, "206.875");
}

TEST_F(OperatorEngineStateTest, UserPressesAreGuardedCodePressesAreNot)
{
    FakeCalculator calc;
    calc.run("5");
    calc.pressOperator(Op::Plus, true);
    calc.run("3");
    // run("3") moved the clock one second past the first plus; stepping back 900 ms puts the
    // second user plus 100 ms after the first.
    calc.nowMicros -= 1'000'000 - 100'000;   // 100 ms after the first plus
    calc.pressOperator(Op::Plus, true);
    EXPECT_EQ(calc.statusItems, "Items: 1");       // dropped: 3 still waits
    // A second engine on the same host; its equals presses plus from code, which the guard lets
    // through, so 5 + 3 = 8 and the item count reaches 2.
    Operators::OperatorEngine(calc).equalsKey();   // presses plus in code at once
    EXPECT_EQ(calc.display, "8");
    EXPECT_EQ(calc.statusItems, "Items: 2");
}

TEST_F(OperatorEngineStateTest, NumberErrorCountsAndWritesNothing)
{
    FakeCalculator calc;
    calc.run("2 *");
    // Writing the display with ce set makes the next key read it as a typed entry.
    calc.display = "1e1000000000000000000";
    calc.ce = true;
    calc.run("*");   // 2e(10^18): still in range
    const QString history = calc.historyText;
    const QStringList rows = calc.rows;
    const QString avg = calc.statusAvg;
    calc.display = "1e1000000000000000000";
    calc.ce = true;
    // 2e(10^18) × 1e(10^18) leaves the range; the exception escapes run, and every field must keep
    // its value from before the press.
    EXPECT_THROW(calc.run("*"), BigNumberError);   // the product leaves the number's range
    EXPECT_EQ(calc.statusItems, "Items: 2");
    EXPECT_EQ(calc.registers().nItems, 2);
    EXPECT_EQ(calc.historyText, history);
    EXPECT_EQ(calc.rows, rows);
    EXPECT_EQ(calc.statusAvg, avg);
    EXPECT_TRUE(calc.ce);   // the press never finished
}

}   // namespace
