// The display formatter as a pure function: its three modes, places,
// rounding and cutting, grouping, the user's symbols and scientific texts.

#include "mainwindow/entry/DisplayFormatter.h"
#include "mainwindow/entry/DisplayText.h"
#include "platform/BigNumber.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace {

// Defaults of the reference rows: base 10, "." and ",", 16 floating decimals,
// rounding, grouping, no automatic decimal.
DisplaySettings base10()
{
    // Only the floating places are set here; every other field keeps its DisplaySettings default.
    DisplaySettings s;
    s.maxFloatingDecimals = 16;
    return s;
}
DisplaySettings cutting()
{
    DisplaySettings s = base10();
    s.roundDecimals = false;
    return s;
}
DisplaySettings noGrouping()
{
    DisplaySettings s = base10();
    s.showThousands = false;
    return s;
}
DisplaySettings swapped()
{
    DisplaySettings s = base10();
    s.decimalSymbol = QStringLiteral(",");
    s.thousandsSymbol = QStringLiteral(".");
    return s;
}
DisplaySettings floating(int places)
{
    DisplaySettings s = base10();
    s.maxFloatingDecimals = places;
    return s;
}
DisplaySettings automatic(int decimalsCode = 3)
{
    DisplaySettings s = base10();
    // The default code 3 means two fixed decimals, so typed digits enter from the right at two
    // places.
    s.autoDecimal = true;
    s.decimalsCode = decimalsCode;
    return s;
}
DisplaySettings automaticCutting()
{
    DisplaySettings s = automatic();
    s.roundDecimals = false;
    return s;
}
DisplaySettings automaticSwapped()
{
    DisplaySettings s = automatic();
    s.decimalSymbol = QStringLiteral(",");
    s.thousandsSymbol = QStringLiteral(".");
    return s;
}
DisplaySettings inBase(int base, bool autoDecimal = false)
{
    // Starting from automatic() lets the hex rows show that a base other than 10 ignores the
    // automatic decimal.
    DisplaySettings s = autoDecimal ? automatic() : base10();
    s.base = base;
    return s;
}

QString full(const BigNumber& n) { return n.toString(); }
// The full quotient carries more decimals than the 16 floating places, so the rows below show it
// cut to 0.3333333333333333 and rounded up to 0.6666666666666667.
const QString oneThird = full(BigNumber(1) / BigNumber(3));
const QString twoThirds = full(BigNumber(2) / BigNumber(3));

struct Row {
    const char* name;
    DisplaySettings settings;
    QString value;
    QString key;
    // The decimals code: -1 where a digit is typed, 0 floating, 1 no decimals and k + 1 for k
    // fixed decimals; for example 3 formats 1234.5 as 1,234.50 and 1 rounds 12.5 to 13.
    int places;
    // Grouping happens only when this argument and showThousands are both true, as the two 1234567
    // rows show.
    bool grouping;
    QString expected;
};

// gtest prints a parameter through this overload, so a failing row is reported by its name instead
// of a byte dump.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class DisplayFormatterTable : public ::testing::TestWithParam<Row> {};

TEST_P(DisplayFormatterTable, FormatsAsShown)
{
    const Row& r = GetParam();
    EXPECT_EQ(DisplayFormatter::format(r.value, r.key, r.places, r.grouping, true, r.settings), r.expected)
        << r.name << ": value " << r.value.toStdString() << ", key " << r.key.toStdString();
}

// The delete key as a key text, passed where a row presses delete.
const QString del = DisplayFormatter::kDeleteKey;

// Rows with no key format a finished value. Traced: 0.125 at code 3 rounds half up to 0.13 and
// cuts to 0.12, the sign kept on both; -0.001 rounds to -0.00 with its sign while -0 loses it;
// 999.996 carries into the integer as 1,000.00; floating(4) rounds 1234.56789 to 1,234.5679 and
// floating(-1) acts as no decimals, 1,235. 2.675 and 1.005 round up as written, which rounding
// through a binary double would not; text that is no number shows as zero.
INSTANTIATE_TEST_SUITE_P(
    Standard, DisplayFormatterTable,
    ::testing::Values(Row{"zero floating", base10(), "0", "", 0, true, "0"},
                      Row{"zero two places", base10(), "0", "", 3, false, "0.00"},
                      Row{"floating keeps its decimals", base10(), "1234.5", "", 0, true, "1,234.5"},
                      Row{"two places fill a zero", base10(), "1234.5", "", 3, true, "1,234.50"},
                      Row{"swapped symbols", swapped(), "1234.5", "", 3, true, "1.234,50"},
                      Row{"whole thousands", base10(), "1000", "", 0, true, "1,000"},
                      Row{"grouping switched off", noGrouping(), "1234567", "", 0, true, "1234567"},
                      Row{"grouping argument off", base10(), "1234567", "", 0, false, "1234567"},
                      Row{"half up", base10(), "0.125", "", 3, true, "0.13"},
                      Row{"half up negative", base10(), "-0.125", "", 3, true, "-0.13"},
                      Row{"half up on the digit text 2.675", base10(), "2.675", "", 3, true, "2.68"},
                      Row{"half up on the digit text 1.005", base10(), "1.005", "", 3, true, "1.01"},
                      Row{"cut", cutting(), "0.125", "", 3, true, "0.12"},
                      Row{"cut negative", cutting(), "-0.125", "", 3, true, "-0.12"},
                      Row{"rounds to zero keeps the sign", base10(), "-0.001", "", 3, true, "-0.00"},
                      Row{"negative zero loses the sign", base10(), "-0", "", 3, true, "0.00"},
                      Row{"no decimals rounds", base10(), "12.5", "", 1, true, "13"},
                      Row{"no decimals cuts", cutting(), "12.5", "", 1, true, "12"},
                      Row{"one third floating", base10(), oneThird, "", 0, true, "0.3333333333333333"},
                      Row{"two thirds floating", base10(), twoThirds, "", 0, true, "0.6666666666666667"},
                      Row{"whole number floating", base10(), "2", "", 0, true, "2"},
                      Row{"average four places", base10(), "12.5", "", 5, true, "12.5000"},
                      Row{"floating four", floating(4), "1234.56789", "", 0, true, "1,234.5679"},
                      Row{"floating below zero is none", floating(-1), "1234.56789", "", 0, true, "1,235"},
                      Row{"carry into the integer", base10(), "999.996", "", 3, true, "1,000.00"},
                      Row{"not a number", base10(), "abc", "", 3, true, "0.00"},
                      Row{"user decimal symbol accepted", swapped(), "1234,5", "", 0, true, "1.234,5"}));

// A key typed onto the shown value. An entry is neither rounded nor filled to fixed places, keeps
// trailing zeros and a trailing point, and replaces a lone zero: 0 then 7 gives 7, -0 then 7 gives
// -7. The point on 0 shows just ".", on -0 "-.", and deleting everything leaves 0.
INSTANTIATE_TEST_SUITE_P(Entry, DisplayFormatterTable,
                         ::testing::Values(Row{"digit replaces zero", base10(), "0", "7", -1, true, "7"},
                                           Row{"digit grouped", base10(), "1234", "5", -1, true, "12,345"},
                                           Row{"entry in fixed places neither rounded nor filled",
                                               [] {
                                                   // Two fixed decimals without automatic decimal: the
                                                   // typed 5 is kept beyond them, giving 1.2345.
                                                   auto s = base10();
                                                   s.decimalsCode = 3;
                                                   return s;
                                               }(),
                                               "1.234", "5", -1, true, "1.2345"},
                                           Row{"trailing point", base10(), "12", ".", 0, true, "12."},
                                           Row{"trailing point when cutting", cutting(), "12", ".", 0, true, "12."},
                                           Row{"delete down to the point", cutting(), "12.", del, 0, true, "12."},
                                           Row{"delete everything", cutting(), "", del, 0, true, "0"},
                                           Row{"point on zero", cutting(), "0", ".", 0, true, "."},
                                           Row{"digit after point", cutting(), ".", "5", -1, true, ".5"},
                                           Row{"trailing zeros stay", base10(), "1.50", "0", -1, true, "1.500"},
                                           Row{"cutting entry to floating places",
                                               [] {
                                                   // Cutting with two floating places: a third decimal
                                                   // is refused, so 1.23 stays 1.23.
                                                   auto s = cutting();
                                                   s.maxFloatingDecimals = 2;
                                                   return s;
                                               }(),
                                               "1.23", "4", 0, true, "1.23"},
                                           Row{"swapped trailing point", swapped(), "12", ",", 0, true, "12,"},
                                           Row{"swapped entry", swapped(), "1234,5", "6", -1, true, "1.234,56"},
                                           Row{"negative entry", base10(), "-1234", "5", -1, true, "-12,345"},
                                           // DEL on "-5" leaves the sign alone, which is no number to show.
                                           Row{"delete down to the sign", base10(), "-", del, 0, true, "0"},
                                           Row{"negative point kept", base10(), "-.", "5", -1, true, "-.5"},
                                           // An entry keeps its sign while its digits are all zero, as typed.
                                           Row{"delete down to a negative point", base10(), "-.", del, 0, true, "-."},
                                           Row{"delete down to a negative zero fraction", base10(), "-0.0", del, 0,
                                               true, "-0.0"},
                                           Row{"digit replaces a negative zero", base10(), "-0", "7", -1, true, "-7"},
                                           Row{"point after a negative zero", base10(), "-0", ".", 0, true, "-."}));

// Each digit enters from the right at two places: 0, then 1, 2, 3 gives 0.01, 0.12, 1.23, and DEL
// shifts back, 1.2 to 0.12. A finished value gets the settings' two decimals whatever the places
// argument, so code 5 still yields 12.50, and twoThirds rounds to 0.67 or cuts to 0.66. An 80-zero
// whole number is written out in full before .00. Codes 0 and 1 type digits normally.
INSTANTIATE_TEST_SUITE_P(
    Automatic, DisplayFormatterTable,
    ::testing::Values(Row{"first digit", automatic(), "0", "1", -1, true, "0.01"},
                      Row{"second digit", automatic(), "0.01", "2", -1, true, "0.12"},
                      Row{"third digit", automatic(), "0.12", "3", -1, true, "1.23"},
                      Row{"delete", automatic(), "1.2", del, 0, true, "0.12"},
                      Row{"digit on a negative entry", automatic(), "-0.05", "3", -1, true, "-0.53"},
                      Row{"zero", automatic(), "0", "", 3, false, "0.00"},
                      Row{"zero swapped", automaticSwapped(), "0", "", 3, false, "0,00"},
                      Row{"swapped entry", automaticSwapped(), "0,12", "3", -1, true, "1,23"},
                      Row{"negative grouped", automatic(), "-123456.7", "", 3, true, "-123,456.70"},
                      Row{"rounded", automatic(), twoThirds, "", 3, true, "0.67"},
                      Row{"cut", automaticCutting(), twoThirds, "", 3, true, "0.66"},
                      Row{"places ignored", automatic(), "12.5", "", 5, true, "12.50"},
                      Row{"large whole number cut", automaticCutting(), "1" + QString(80, '0'), "", 3, false,
                          "1" + QString(80, '0') + ".00"},
                      Row{"floating setting types normally", automatic(0), "12", "3", -1, true, "123"},
                      Row{"no decimals setting types normally", automatic(1), "12", "3", -1, true, "123"}));

// Hex and binary group by four, octal by three, the sign kept outside the groups. A scientific
// text has mantissa and exponent in the display's base and is written out while the whole number
// fits 1,024 bits: hex 10^81 is 16^129, a 1 and 129 zeros; binary -1.1*10^11 is -1.1 shifted 3
// places, -1100; binary exponent 1111111111 is 1,023, the limit. Hex 1.8*10^100 needs one bit
// more, and 1.01*10^1 stays a fraction, so both keep their exponent.
INSTANTIATE_TEST_SUITE_P(
    OtherBases, DisplayFormatterTable,
    ::testing::Values(Row{"hex two groups", inBase(16), "7FFFFFFF", "", 0, false, "7FFF FFFF"},
                      Row{"hex digit typed", inBase(16), "FF", "A", -1, true, "FFA"},
                      Row{"hex ignores automatic decimal", inBase(16, true), "FF", "A", -1, true, "FFA"},
                      Row{"hex sign before the first digit", inBase(16), "-12345", "", 0, true, "-1 2345"},
                      Row{"octal threes", inBase(8), "1234567", "", 0, false, "1 234 567"},
                      Row{"binary fours", inBase(2), "101010", "", 0, false, "10 1010"},
                      Row{"hex zero digit", inBase(16), "0", "", 0, false, "0"},
                      Row{"hex delete to empty", inBase(16), "", del, 0, true, "0"},
                      Row{"hex delete down to the sign", inBase(16), "-", del, 0, true, "0"},
                      // The keys read the display back as a number, which they cannot do
                      // with a scientific text in another base: whole numbers up to 1,024
                      // bits are written out in full.
                      Row{"hex scientific written out", inBase(16), "1*10^81", "", 0, false,
                          "10" + QString(" 0000").repeated(32)},
                      Row{"binary mantissa written out", inBase(2), "-1.1*10^11", "", 0, false, "-1100"},
                      Row{"octal mantissa padded", inBase(8), "7.7*10^4", "", 0, false, "77 000"},
                      Row{"largest written out", inBase(2), "1*10^1111111111", "", 0, false,
                          DisplayText::InsertCharsIntoString("1" + QString(1023, '0'), " ", 4)},
                      Row{"larger keeps its exponent", inBase(16), "1.8*10^100", "", 0, false, "1.8*10^100"},
                      Row{"fraction keeps its exponent", inBase(2), "1.01*10^1", "", 0, false, "1.01*10^1"}));

// The mantissa takes the places and rounding or cutting but is never grouped: 1.23456 cuts to
// 1.23, or to 1 with no decimals. Rounding 9.996 to two places gives 10.00, so the carry moves
// into the exponent, 1.00e+201. Automatic decimal only fills the mantissa to two places, cutting
// or not.
INSTANTIATE_TEST_SUITE_P(
    Scientific, DisplayFormatterTable,
    ::testing::Values(Row{"one digit mantissa not grouped", base10(), "1e+200", "", 0, true, "1e+200"},
                      Row{"floating keeps the exponent", base10(), "1.5e+200", "", 0, true, "1.5e+200"},
                      Row{"fixed places on the mantissa", base10(), "1.5e+200", "", 3, true, "1.50e+200"},
                      Row{"cutting keeps the exponent", cutting(), "1.23456e+200", "", 3, true, "1.23e+200"},
                      Row{"cutting to no decimals", cutting(), "1.23456e+200", "", 1, true, "1e+200"},
                      Row{"rounding the mantissa", base10(), "1.23456e+200", "", 3, true, "1.23e+200"},
                      Row{"carry moves into the exponent", base10(), "9.996e+200", "", 3, true, "1.00e+201"},
                      Row{"negative", base10(), "-2.5e+150", "", 0, true, "-2.5e+150"},
                      Row{"tiny", base10(), "1.5e-200", "", 0, true, "1.5e-200"},
                      Row{"swapped point in the mantissa", swapped(), "1.5e+200", "", 0, true, "1,5e+200"},
                      Row{"automatic decimal", automatic(), "1.5e+200", "", 3, true, "1.50e+200"},
                      Row{"automatic decimal cutting", automaticCutting(), "1.5e+200", "", 3, true, "1.50e+200"}));

// True for code 2, false for code 1, which means no decimals, and false in base 16 even with
// autoDecimal set.
TEST(DisplayFormatter, AutomaticDecimalNeedsBase10AndFixedDecimals)
{
    EXPECT_TRUE(DisplayFormatter::automaticDecimal(automatic(2)));
    EXPECT_FALSE(DisplayFormatter::automaticDecimal(automatic(1)));
    EXPECT_FALSE(DisplayFormatter::automaticDecimal(inBase(16, true)));
}

}   // namespace
