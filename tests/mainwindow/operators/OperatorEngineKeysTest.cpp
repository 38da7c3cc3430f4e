// The engine's function keys (%, 1/x, square root, square), the tax and
// change-due keys and the memory keys, as key scripts on the calculator
// without a window.

#include "FakeCalculator.h"
#include "TestPrinting.h"

#include "platform/BigNumber.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

namespace {

const QString kAny = QStringLiteral("*");   // a field the case does not check
const double kAnyOperand = std::numeric_limits<double>::quiet_NaN();

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
const Operators::KeyGlyphs kGlyphs;
const QString kSep = QStringLiteral("<RC0>------------------------------");

struct Case {
    const char* name;
    QString script;
    QString display;
    QString tag;   // the last-command field
    QString history;
    double operand = kAnyOperand;   // what the key leaves for the next note
    QStringList rows = {};          // the whole tape; empty: not checked
    int base = 10;
    double taxRate = 0;
    int decimalsCode = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EngineKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(EngineKeysTest, KeySequence)
{
    const Case& c = GetParam();
    FakeCalculator calc;
    calc.keySettings.number.base = c.base;
    calc.keySettings.taxRate = c.taxRate;
    calc.keySettings.decimalsCode = c.decimalsCode;
    calc.run(c.script);
    if (c.display != kAny) {
        EXPECT_EQ(calc.display, c.display);
    }
    if (c.tag != kAny) {
        EXPECT_EQ(calc.lastCommandText, c.tag);
    }
    if (c.history != kAny) {
        EXPECT_EQ(calc.historyText, c.history);
    }
    if (!std::isnan(c.operand)) {
        EXPECT_DOUBLE_EQ(calc.operand, c.operand);
    }
    if (!c.rows.isEmpty()) {
        EXPECT_EQ(calc.rows, c.rows);
    }
}

std::vector<Case> cases()
{
    const QString x = kGlyphs.multiply, root = kGlyphs.squareRoot, square = kGlyphs.xSquared;
    // clang-format off
    return {
        // % is the entry percent of the running total, whatever operator
        // waits; the next key takes it as its entry with a note.
        {"PercentAfterPlus", "200 + 15 % =", "230", "EQ", "200 + 30 (15%) = ", 15,
         {"<RC0>200  ", "<RC0>(15%) 30 +", kSep, "<RC0>[2 Items]" + blanks(16) + "230 =", ""}},
        {"PercentAfterMultiply", "200 * 15 % =", "6,000", "EQ", "200 " + x + " 30 (15%) = ", 15,
         {"<RC0>200  ", "<RC0>(15%) 30 " + x, kSep, "<RC0>[2 Items]" + blanks(14) + "6,000 =", ""}},
        {"PercentShowsAndWaits", "200 + 15 %", "30", "%", "200 + ", 15, {"<RC0>200  "}},
        {"PercentOfAFreshCalculationIsZero", "50 %", "0", "%", "", 50},
        {"ReciprocalTakenByPlus", "4 1/x +", "0.25", "Opr", "0.25 (1/4) + ", 4, {"<RC0>(1/4) 0.25  "}},
        {"ReciprocalKeepsEveryDigit", "3 1/x", "0.33333333", "1/x", "", 3},
        {"SquareRootTwiceRootsTheShownRoot", "16 SqRt SqRt", "2", root, "", 4},
        {"SquareRootNoteAndTape", "10 + 16 SqRt +", "14", "Opr", "10 + 4 (" + root + "16) + ", 16,
         {"<RC0>10  ", "<RC0>(" + root + "16) 4 +"}},
        {"SquareOfANegative", "1.5 +/- Sq", "2.25", square, "", -1.5},
        {"SquareNoteAndTape", "10 + 4 Sq +", "26", "Opr", "10 + 16 (4" + kGlyphs.squared + ") + ", 4,
         {"<RC0>10  ", "<RC0>(4" + kGlyphs.squared + ") 16 +"}},
        {"ReciprocalOfZeroChangesNothing", "9 Sq 0 1/x", "0", square, "", 9},
        {"SquareRootOfANegativeChangesNothing", "9 Sq 4 +/- SqRt", "-4", square, "", 9},
        {"MessageReadsAsZero", "8 / 0 / Sq", "0", square, kAny, 0},
        // Tax: a keyed amount with tax, the tax alone on a total.
        {"TaxOnAKeyedAmount", "100 Tax", "108", "+Tax", "", 100, {}, 10, 8},
        {"TaxOnAKeyedAmountAdded", "100 Tax + =", "108", "EQ", "100 + 8 (Tax) = ", kAnyOperand,
         {"<RC0>100  ", "<RC0>(Tax) 8  ", kSep, "<RC0>[1 Items]" + blanks(16) + "108 =", ""}, 10, 8},
        {"TaxOnATotalEntersTheTotalFirst", "60 + 40 = Tax", "8", "+Tax", "100 + ", 8,
         {"<RC0>60  ", "<RC0>40 +", kSep, "<RC0>[2 Items]" + blanks(16) + "100 =", "", "<RC0>100  "}, 10, 8},
        {"TaxAloneAdded", "60 + 40 = Tax + =", "108", "EQ", "100 + 8 (Tax) = ", kAnyOperand, {}, 10, 8},
        {"TaxOnZeroShowsTheRate", "Tax", "0.06875", "", "", 0, {}, 10, 6.875},
        // Change due, from the total as printed.
        {"ChangeDue", "20 + 30 = 100 Chg", "50", "Chg", "100 - 50 = ", kAnyOperand,
         {"<RC0>20  ", "<RC0>30 +", kSep, "<RC0>[2 Items]" + blanks(17) + "50 =", "", "<RC0>100  ",
          "<RC1>50 -", kSep, "<RC0>(Chg) 50 =", ""}},
        {"ChangeFromTheTotalAsPrinted", "1 / 3 = 0.33 Chg", "0.00", "Chg", "0.33 - 0.33 = ", kAnyOperand, {}, 10,
         0, 3},
        {"ChangeNeedsATotal", "20 + 100 Chg", "100", "Opr", "20 + "},
        {"ChangeOnlyOnce", "20 + 30 = 100 Chg Chg", "50", "Chg", "100 - 50 = "},
        // Memory.
        {"MemoryAddSubtractRecall", "12.5 M+ 20 M- 3 MR", "-7.5", "MR", "", kAnyOperand,
         {"<RC2>12.5 M+", "<RC2>20 M-"}},
        {"MemoryClearLeavesTheDisplay", "12.5 M+ MC", "12.5", "MC", "", kAnyOperand,
         {"<RC2>12.5 M+", "<RC2>Clear Mem"}},
        {"MemoryRecallTakenByPlus", "7 M+ AC MR +", "7", "Opr", "7 + ", kAnyOperand,
         {"<RC2>7 M+", "<RC2>Clear", "<RC0>7  "}},
        {"MemoryRowsUseTheDecimals", "M+", "0", "M+", "", kAnyOperand, {"<RC2>0.00 M+"}, 10, 0, 3},
        {"MemoryInHex", "FF M+ AC MR", "FF", "MR", "", kAnyOperand, {"<RC2>(&h) FF M+", "<RC2>Clear"}, 16},
    };
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Keys, EngineKeysTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineMemoryTest, StoredAndShownInTheStatusBar)
{
    FakeCalculator calc;
    calc.run("12.5 M+ 20 M-");
    EXPECT_EQ(calc.statusMem, "Mem: -7.5");
    EXPECT_EQ(calc.storedMem, "-7.5");
    EXPECT_FALSE(calc.ce);
    calc.run("MC");
    EXPECT_EQ(calc.statusMem, "Mem: 0");
    EXPECT_EQ(calc.storedMem, "0");

    // Outside base 10 the status carries the base, the stored copy is decimal.
    FakeCalculator hex;
    hex.keySettings.number.base = 16;
    hex.run("FF M+");
    EXPECT_EQ(hex.statusMem, "Mem: FF (Hex)");
    EXPECT_EQ(hex.storedMem, "255");
    hex.run("MC");
    EXPECT_EQ(hex.statusMem, "Mem: 0");
}

// Tax reads the amount as shown, with the user's decimal symbol.
TEST(EngineTaxTest, AmountReadWithTheUsersSymbols)
{
    FakeCalculator calc;
    calc.keySettings.number.symbols = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("$")};
    calc.formatSettings.decimalSymbol = QStringLiteral(",");
    calc.formatSettings.thousandsSymbol = QStringLiteral(".");
    calc.keySettings.taxRate = 10;
    calc.display = QStringLiteral("100,5");
    calc.ce = true;
    calc.run("Tax");
    EXPECT_EQ(calc.display, "110,55");
    EXPECT_DOUBLE_EQ(calc.operand, 100.5);
}

// A function key's result stands for its full value, not its rounded text,
// so that a change of the decimals shows it again in full.
TEST(EngineResultTest, ResultsStandForTheirFullValue)
{
    struct Row {
        const char* script;
        BigNumber value;
    };
    const Row rows[] = {
        {"2 SqRt", BigNumber(2).sqrt()},
        {"3 1/x", BigNumber(1) / BigNumber(3)},
        {"1 / 3 + 50 %", BigNumber(50) * (BigNumber(1) / BigNumber(3)) / BigNumber(100)},
        {"1 Tax", BigNumber(1) * (BigNumber(1) + BigNumber(6.875) / BigNumber(100))},
        {"20 + 30 = 100.004 Chg", BigNumber::fromString("50.004")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        FakeCalculator calc;
        calc.keySettings.decimalsCode = 3;
        calc.keySettings.taxRate = 6.875;
        calc.run(r.script);
        EXPECT_EQ(calc.shownValue, r.value);
        EXPECT_EQ(calc.display, calc.format(r.value.toString(), 3, true, true));
    }
}

// An operation the number type refuses (an overflow) counts and writes
// nothing: the press ends before any field changes.
TEST(EngineRefusalTest, OverflowChangesNothing)
{
    const QString huge = QStringLiteral("3e1388255822130839282");   // about half the largest number
    auto enterHuge = [&](FakeCalculator& calc) {
        calc.display = huge;
        calc.ce = true;
    };

    FakeCalculator percent;
    enterHuge(percent);
    percent.run("+ 9 Sq 2");
    const QString tag = percent.lastCommandText;
    EXPECT_THROW(percent.run("%"), BigNumberError);   // 2 x total leaves the range
    EXPECT_EQ(percent.display, "2");
    EXPECT_EQ(percent.lastCommandText, tag);
    EXPECT_DOUBLE_EQ(percent.operand, 9);
    EXPECT_TRUE(percent.ce);

    FakeCalculator memory;
    enterHuge(memory);
    memory.run("M+");
    const QStringList rows = memory.rows;
    const QString stored = memory.storedMem;
    const QString status = memory.statusMem;
    enterHuge(memory);
    EXPECT_THROW(memory.run("M+"), BigNumberError);
    EXPECT_EQ(memory.mem, BigNumber::fromString(huge));
    EXPECT_EQ(memory.storedMem, stored);
    EXPECT_EQ(memory.statusMem, status);
    EXPECT_EQ(memory.rows, rows);
    EXPECT_EQ(memory.lastCommandText, "M+");
    EXPECT_TRUE(memory.ce);
}

}   // namespace
