// The engine's function keys (%, 1/x, square root, square), the tax and
// change-due keys and the memory keys, as key scripts on the calculator
// without a window.

#include "FakeCalculator.h"
#include "TestPrinting.h"

#include "platform/BigNumber.h"

#include <gtest/gtest.h>

#include <QString>


namespace {

const QString kAny = QStringLiteral("*");   // a field the case does not check

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
const Operators::KeyGlyphs kGlyphs;
const QString kSep = QStringLiteral("<RC0>------------------------------");

struct Case {
    const char* name;
    QString script;
    QString display;
    QString tag;   // the last-command field
    QString history;
    QString operand = kAny;   // what the key leaves for the next note
    QStringList rows = {};    // the whole tape; empty: not checked
    int base = 10;
    double taxRate = 0;
    int decimalsCode = 0;
    int floatingPlaces = 8;   // the most places of the floating display
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EngineKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(EngineKeysTest, KeySequence)
{
    const Case& c = GetParam();
    FakeCalculator calc;
    calc.keySettings.base = c.base;
    calc.keySettings.program.taxRate = c.taxRate;
    calc.keySettings.decimalsCode = c.decimalsCode;
    calc.formatSettings.maxFloatingDecimals = c.floatingPlaces;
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
    if (c.operand != kAny) {
        EXPECT_EQ(calc.registers().mSpecialDisplayValue, BigNumber::fromString(c.operand))
            << calc.registers().mSpecialDisplayValue.str().toStdString();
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
        {"PercentAfterPlus", "200 + 15 % =", "230", "EQ", "200 + 30 (15%) = ", "15",
         {"<RC0>200  ", "<RC0>(15%) 30 +", kSep, "<RC0>[2 Items]" + blanks(16) + "230 =", ""}},
        {"PercentAfterMultiply", "200 * 15 % =", "6,000", "EQ", "200 " + x + " 30 (15%) = ", "15",
         {"<RC0>200  ", "<RC0>(15%) 30 " + x, kSep, "<RC0>[2 Items]" + blanks(14) + "6,000 =", ""}},
        {"PercentShowsAndWaits", "200 + 15 %", "30", "%", "200 + ", "15", {"<RC0>200  "}},
        {"PercentOfAFreshCalculationIsZero", "50 %", "0", "%", "", "50"},
        {"ReciprocalTakenByPlus", "4 1/x +", "0.25", "Opr", "0.25 (1/4) + ", "4", {"<RC0>(1/4) 0.25  "}},
        {"ReciprocalKeepsEveryDigit", "3 1/x", "0.33333333", "1/x", "", "3"},
        {"SquareRootTwiceRootsTheShownRoot", "16 SqRt SqRt", "2", root, "", "4"},
        {"SquareRootNoteAndTape", "10 + 16 SqRt +", "14", "Opr", "10 + 4 (" + root + "16) + ", "16",
         {"<RC0>10  ", "<RC0>(" + root + "16) 4 +"}},
        {"SquareOfANegative", "1.5 +/- Sq", "2.25", square, "", "-1.5"},
        {"SquareNoteAndTape", "10 + 4 Sq +", "26", "Opr", "10 + 16 (4" + kGlyphs.squared + ") + ", "4",
         {"<RC0>10  ", "<RC0>(4" + kGlyphs.squared + ") 16 +"}},
        {"ReciprocalOfZeroChangesNothing", "9 Sq 0 1/x", "0", square, "", "9"},
        {"SquareRootOfANegativeChangesNothing", "9 Sq 4 +/- SqRt", "-4", square, "", "9"},
        {"MessageReadsAsZero", "8 / 0 / Sq", "0", square, kAny, "0"},
        // Tax: a keyed amount with tax, the tax alone on a total.
        {"TaxOnAKeyedAmount", "100 Tax", "108", "+Tax", "", "100", {}, 10, 8},
        {"TaxOnAKeyedAmountAdded", "100 Tax + =", "108", "EQ", "100 + 8 (Tax) = ", kAny,
         {"<RC0>100  ", "<RC0>(Tax) 8  ", kSep, "<RC0>[1 Items]" + blanks(16) + "108 =", ""}, 10, 8},
        {"TaxOnATotalEntersTheTotalFirst", "60 + 40 = Tax", "8", "+Tax", "100 + ", "8",
         {"<RC0>60  ", "<RC0>40 +", kSep, "<RC0>[2 Items]" + blanks(16) + "100 =", "", "<RC0>100  "}, 10, 8},
        {"TaxAloneAdded", "60 + 40 = Tax + =", "108", "EQ", "100 + 8 (Tax) = ", kAny, {}, 10, 8},
        {"TaxOnZeroShowsTheRate", "Tax", "0.06875", "", "", "0", {}, 10, 6.875},
        {"TaxOfAShownTax", "100 = Tax Tax", "0.64", "+Tax", "100 + ", "0.64", {}, 10, 8},
        // Amounts and rates are taken digit for digit: a half cent rounds up
        // and the tape adds up; no binary tails in floating mode.
        {"HalfCentWithTax", "10.10 Tax", "10.61", "+Tax", "", "10.1", {}, 10, 5, 3},
        {"HalfCentWithTaxOnTheTape", "10.10 Tax + =", "10.61", "EQ", "10.10 + 0.51 (Tax) = ", kAny,
         {"<RC0>10.10  ", "<RC0>(Tax) 0.51  ", kSep, "<RC0>[1 Items]" + blanks(14) + "10.61 =", ""}, 10, 5, 3},
        {"HalfCentTaxAlone", "10.10 = Tax", "0.51", "+Tax", "10.10 + ", "0.505", {}, 10, 5, 3},
        {"HalfCentTaxAloneOnTheTape", "10.10 = Tax + =", "10.61", "EQ", "10.10 + 0.51 (Tax) = ", kAny,
         {"<RC0>10.10  ", kSep, "<RC0>[1 Items]" + blanks(14) + "10.10 =", "", "<RC0>10.10  ",
          "<RC0>(Tax) 0.51 +", kSep, "<RC0>[2 Items]" + blanks(14) + "10.61 =", ""}, 10, 5, 3},
        {"HalfCentPercent", "50 + 19.99 %", "10.00", "%", "50.00 + ", "19.99", {}, 10, 0, 3},
        {"TaxWithoutBinaryTail", "1234.56 Tax", "1,336.4112", "+Tax", "", "1234.56", {}, 10, 8.25, 0, 16},
        {"InexactRateWithoutBinaryTail", "100 Tax", "107.3", "+Tax", "", "100", {}, 10, 7.3, 0, 16},
        {"InexactRatePercentWithoutBinaryTail", "200 + 7.3 %", "14.6", "%", "200 + ", "7.3", {}, 10, 0, 0, 16},
        {"TaxAloneNoteAsShown", "100 Tax + = Tax +", "117.180625", "Opr", "108.25 + 8.930625 (Tax) + ", kAny,
         {"<RC0>100  ", "<RC0>(Tax) 8.25  ", kSep, "<RC0>[1 Items]" + blanks(13) + "108.25 =", "",
          "<RC0>108.25  ", "<RC0>(Tax) 8.930625 +"}, 10, 8.25, 0, 16},
        {"TaxAddedNoteAsShown", "100 Tax +", "106.875", "Opr", "100 + 6.875 (Tax) + ", kAny,
         {"<RC0>100  ", "<RC0>(Tax) 6.875  "}, 10, 6.875, 0, 16},
        // Operands with more digits than a double holds are noted in full.
        {"PercentOfEveryDigit", "1 + 12345678901234567891 % +", "123,456,789,012,345,679.91", "Opr",
         "1 + 123456789012345678.91 (12345678901234567891%) + ", "12345678901234567891"},
        {"SquareNotedInFull", "12345678901234567891 Sq +", kAny, "Opr",
         "152415787532388367526596557677488187881 (12345678901234567891" + kGlyphs.squared + ") + ",
         "12345678901234567891"},
        // A value beyond a double's range is a value like any other.
        {"SquareBeyondADouble", "10 Sq Sq Sq Sq Sq Sq Sq Sq Sq Sq", "1e+1024", square, "", "1e512"},
        // Change due, from the total as printed.
        {"ChangeDue", "20 + 30 = 100 Chg", "50", "Chg", "100 - 50 = ", kAny,
         {"<RC0>20  ", "<RC0>30 +", kSep, "<RC0>[2 Items]" + blanks(17) + "50 =", "", "<RC0>100  ",
          "<RC1>50 -", kSep, "<RC0>(Chg) 50 =", ""}},
        {"ChangeFromTheTotalAsPrinted", "1 / 3 = 0.33 Chg", "0.00", "Chg", "0.33 - 0.33 = ", kAny, {}, 10,
         0, 3},
        {"ChangeNeedsATotal", "20 + 100 Chg", "100", "Opr", "20 + "},
        {"ChangeOnlyOnce", "20 + 30 = 100 Chg Chg", "50", "Chg", "100 - 50 = "},
        // Memory.
        {"MemoryAddSubtractRecall", "12.5 M+ 20 M- 3 MR", "-7.5", "MR", "", kAny,
         {"<RC2>12.5 M+", "<RC2>20 M-"}},
        {"MemoryClearLeavesTheDisplay", "12.5 M+ MC", "12.5", "MC", "", kAny,
         {"<RC2>12.5 M+", "<RC2>Clear Mem"}},
        {"MemoryRecallTakenByPlus", "7 M+ AC MR +", "7", "Opr", "7 + ", kAny,
         {"<RC2>7 M+", "<RC2>Clear", "<RC0>7  "}},
        {"MemoryRowsUseTheDecimals", "M+", "0", "M+", "", kAny, {"<RC2>0.00 M+"}, 10, 0, 3},
        {"MemoryInHex", "FF M+ AC MR", "FF", "MR", "", kAny, {"<RC2>(&h) FF M+", "<RC2>Clear"}, 16},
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
    hex.keySettings.base = 16;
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
    calc.keySettings.program.symbols = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("$")};
    calc.formatSettings.decimalSymbol = QStringLiteral(",");
    calc.formatSettings.thousandsSymbol = QStringLiteral(".");
    calc.keySettings.program.taxRate = 10;
    calc.display = QStringLiteral("100,5");
    calc.ce = true;
    calc.run("Tax");
    EXPECT_EQ(calc.display, "110,55");
    EXPECT_EQ(calc.registers().mSpecialDisplayValue, BigNumber::fromString("100.5"));
}

// Tax on zero shows the rate as a fraction, every digit of the rate's text
// moved two places, at the most floating places the settings allow.
TEST(EngineTaxTest, RateOnZeroInFull)
{
    FakeCalculator calc;
    calc.formatSettings.maxFloatingDecimals = 16;
    calc.keySettings.program.taxRate = 7.123456789012345;
    calc.run("Tax");
    EXPECT_EQ(calc.display, "0.0712345678901235");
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
        calc.keySettings.program.taxRate = 6.875;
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
    EXPECT_EQ(percent.registers().mSpecialDisplayValue, BigNumber(9));
    EXPECT_TRUE(percent.ce);

    FakeCalculator memory;
    enterHuge(memory);
    memory.run("M+");
    const QStringList rows = memory.rows;
    const QString stored = memory.storedMem;
    const QString status = memory.statusMem;
    enterHuge(memory);
    EXPECT_THROW(memory.run("M+"), BigNumberError);
    EXPECT_EQ(memory.registers().bgMem1, BigNumber::fromString(huge));
    EXPECT_EQ(memory.storedMem, stored);
    EXPECT_EQ(memory.statusMem, status);
    EXPECT_EQ(memory.rows, rows);
    EXPECT_EQ(memory.lastCommandText, "M+");
    EXPECT_TRUE(memory.ce);
}

}   // namespace
