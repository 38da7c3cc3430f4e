// The base-conversion bar, the two's-complement text and the base table.

#include "mainwindow/bases/BaseModes.h"
#include "mainwindow/bases/NumberSystemText.h"
#include "mainwindow/entry/DisplayText.h"

#include <gtest/gtest.h>

namespace {

// Each case reads `value` in decimal, shows it in `base`, and expects the bar text for the entries
// named by `flags`. The entry for the display base itself is never shown, so base 10 with only "D"
// gives empty text.
struct BarCase {
    int base;
    const char* flags;   // letters D, H, B, O of the entries switched on; g = grouping off
    const char* value;
    const char* bar;
};

// Any letter other than D, H, B, O or g is ignored. Grouping stays on unless 'g' appears, so "Dg"
// gives the decimal entry without thousands separators.
NumberSystemText::BarOptions options(const QString& flags)
{
    NumberSystemText::BarOptions o;
    o.dec = flags.contains('D');
    o.hex = flags.contains('H');
    o.bin = flags.contains('B');
    o.oct = flags.contains('O');
    o.showThousands = !flags.contains('g');
    return o;
}

class BarText : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarText, Entries)
{
    const BarCase& c = GetParam();
    // The value is always parsed in base 10. `c.base` only chooses the display base handed to the
    // bar.
    EXPECT_EQ(NumberSystemText::bar(BigNumber::fromString(c.value, 10), c.base, options(c.flags)), QString(c.bar));
}

// From these cases: binary pads to whole groups of four, hex groups by four, octal by three, and
// decimal by thousands. A fraction reaches only the decimal entry, so 12.5 in base 16 shows "Bin:
// 1100". A minus sign is grouped as a digit, so -4660 shows "Hex: - 1234".
INSTANTIATE_TEST_SUITE_P(
    NumberSystemText, BarText,
    ::testing::Values(BarCase{10, "DHB", "255", "Hex: FF  Bin: 1111 1111"},
                      BarCase{16, "DHBO", "255", "Dec: 255  Bin: 1111 1111  Oct: 377"},
                      BarCase{10, "HB", "5", "Hex: 5  Bin: 0101"}, BarCase{10, "HB", "0", "Hex: 0  Bin: 0000"},
                      BarCase{10, "HBO", "65536", "Hex: 1 0000  Bin: 0001 0000 0000 0000 0000  Oct: 200 000"},
                      BarCase{10, "O", "511", "Oct: 777"}, BarCase{10, "O", "512", "Oct: 1 000"},
                      BarCase{16, "D", "1048576", "Dec: 1,048,576"}, BarCase{16, "Dg", "1048576", "Dec: 1048576"},
                      BarCase{16, "DBO", "12.5", "Dec: 12.5  Bin: 1100  Oct: 14"},
                      BarCase{16, "D", "-1000", "Dec: -1,000"}, BarCase{16, "D", "-100", "Dec: -100"},
                      BarCase{16, "D", "1234567.891", "Dec: 1,234,567.891"}, BarCase{10, "H", "-2.5", "Hex: -3"},
                      BarCase{10, "H", "-4660", "Hex: - 1234"}, BarCase{10, "B", "-1", "Bin: -0001"},
                      BarCase{10, "B", "-18", "Bin: -0001 0010"}, BarCase{2, "DHBO", "10", "Dec: 10  Hex: A  Oct: 12"},
                      BarCase{8, "DHBO", "8", "Dec: 8  Hex: 8  Bin: 1000"}, BarCase{10, "D", "255", ""},
                      BarCase{10, "", "255", ""}, BarCase{16, "D", "1e200", "Dec: 1e+200"}));

// With "." as the thousands symbol, the decimal point is still ".", giving "1.234.5". An empty
// symbol leaves the digits ungrouped, as the 'g' flag does.
TEST(NumberSystemText, ThousandsSymbolOfTheDecimalEntry)
{
    NumberSystemText::BarOptions o = options("D");
    o.thousands = ".";
    EXPECT_EQ(NumberSystemText::bar(BigNumber::fromString("1234.5", 10), 16, o), "Dec: 1.234.5");
    o.thousands = "";
    EXPECT_EQ(NumberSystemText::bar(BigNumber::fromString("1234.5", 10), 16, o), "Dec: 1234.5");
}

// The bar groups its digits with the display's grouping helper.
TEST(NumberSystemText, GroupsFromTheRight)
{
    // Groups are counted from the right. A leading minus counts as a character, which is where the
    // bar's "- 1234" comes from. An empty separator leaves the text unchanged.
    EXPECT_EQ(DisplayText::InsertCharsIntoString("12345", " ", 4), "1 2345");
    EXPECT_EQ(DisplayText::InsertCharsIntoString("-1234", " ", 4), "- 1234");
    EXPECT_EQ(DisplayText::InsertCharsIntoString("123", ",", 3), "123");
    EXPECT_EQ(DisplayText::InsertCharsIntoString("1234567", ",", 3), "1,234,567");
    EXPECT_EQ(DisplayText::InsertCharsIntoString("", " ", 4), "");
    EXPECT_EQ(DisplayText::InsertCharsIntoString("12345", "", 4), "12345");
}

struct ComplementCase {
    int base;
    const char* value;   // decimal
    const char* text;
};

class Complement : public ::testing::TestWithParam<ComplementCase> {};

TEST_P(Complement, LowSixtyFourBits)
{
    const ComplementCase& c = GetParam();
    // The result is the low 64 bits of the value, grouped as in the bar. In octal, 64 bits make 22
    // digits with a leading 1. -(2^63+1) wraps to 7FFF FFFF FFFF FFFF. -1e100 is a multiple of
    // 2^64, so every low bit is zero.
    EXPECT_EQ(NumberSystemText::twosComplement(BigNumber::fromString(c.value, 10), c.base), QString(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    NumberSystemText, Complement,
    ::testing::Values(
        ComplementCase{16, "-1", "FFFF FFFF FFFF FFFF"}, ComplementCase{16, "-255", "FFFF FFFF FFFF FF01"},
        ComplementCase{8, "-1", "1 777 777 777 777 777 777 777"},
        ComplementCase{2, "-2", "1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1111 1110"},
        ComplementCase{16, "-9223372036854775808", "8000 0000 0000 0000"},
        // Below -2^63: the low 64 bits, never a crash.
        ComplementCase{16, "-9223372036854775809", "7FFF FFFF FFFF FFFF"},
        ComplementCase{16, "-18446744073709551617", "FFFF FFFF FFFF FFFF"},
        ComplementCase{16, "-1e100", "0000 0000 0000 0000"}, ComplementCase{16, "-2.5", "FFFF FFFF FFFF FFFD"}));

TEST(BaseModes, EachBaseEnablesItsDigits)
{
    EXPECT_EQ(BaseModes::all().size(), 4);
    EXPECT_EQ(BaseModes::forBase(16).tag, "Hex");
    EXPECT_EQ(BaseModes::forBase(16).dualKeyFace(), BaseMode::kDigitFace);
    EXPECT_EQ(BaseModes::forBase(10).dualKeyFace(), BaseMode::kFunctionFace);
    // A base with no mode of its own, such as 3, yields the octal mode.
    EXPECT_EQ(BaseModes::forBase(3).base, 8);
    // The usable digits of each base: 0-9 and . / 0-9, A-F / 0-1 / 0-7.
    for (const BaseMode& m : BaseModes::all()) {
        // 0 and 1 are always usable. Keys 2–7 add six, 8 and 9 add two, and the dual keys add six
        // when they act as digits. Hex: 2+6+2+6=16; octal: 2+6=8; binary: 2.
        const int digits = 2 + (m.keys2to7Enabled ? 6 : 0) + (m.keys8and9Enabled ? 2 : 0) +
                           (m.dualKeysEnabled && m.dualKeysAsDigits ? 6 : 0);
        EXPECT_EQ(digits, m.base) << m.tag.toStdString();
        // Only the decimal mode enables the point key.
        EXPECT_EQ(m.dotEnabled, m.base == 10);
    }
}

}   // namespace
