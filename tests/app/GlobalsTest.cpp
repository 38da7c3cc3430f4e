/*
 * Tests the Globals helpers against a fake main window: bgVAL reading text or the display, bgSTR
 * writing numbers, colour-tagged tape rows, labelled cTape rows, CSV quoting and splitting, and
 * the version text. The fixture points Globals at its FakeWindow through setMainWindowLink before
 * each test, so the display, symbols, tape and formatter come from that fake. CurrentNumberSystem
 * is set to 10 before and after each test because bgSTR reads it for base -1 and one test changes
 * it.
 */
#include "app/App.h"
#include "app/Globals.h"

#include "FakeMainWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for the main window: a display text, a tape, the symbols in
// force and a formatter that shows at most FlDecimalPlaces decimals, grouped.
class FakeWindow : public FakeMainWindow {
public:
    // The cTape test checks that this is still 8 afterwards, also when formatting throws.
    int places = 8;
    // Makes zq_Format throw, so the test can check that cTape lets the error out and leaves places
    // alone.
    bool failFormat = false;
    NumberSymbols symbols;

    NumberContext numberContext() override { return {symbols, 10, places}; }
    // Writes the value with at most context.floatingPlaces decimals, then puts a comma every three
    // digits left of the point. For "1234.5679", end is 4 and the only insert is at 1, giving
    // "1,234.5679". For "-123" the loop stops at 1, so no comma follows the sign.
    QString zq_Format(const QString& value, const QString&, int, bool, bool, const NumberContext& context) override
    {
        if (failFormat)
            throw std::runtime_error("format failed");
        QString s = BigNumber::fromString(value).toString(10, false, 128, context.floatingPlaces, true);
        const qsizetype point = s.indexOf('.');
        qsizetype end = point < 0 ? s.size() : point;
        for (qsizetype i = end - 3; i > (s.startsWith('-') ? 1 : 0); i -= 3)
            s.insert(i, ',');
        return s;
    }
};

class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals calls that need the main window reach this fixture's fake through the returned
        // reference.
        Globals::setMainWindowLink([this]() -> Globals::MainWindowLink& { return window; });
        Globals::CurrentNumberSystem = 10;
    }
    void TearDown() override { Globals::CurrentNumberSystem = 10; }
    FakeWindow window;
};

// Base defaults to 10, and the std::string result makes failures print readable text.
std::string val(const QString& text, int base = 10) { return Globals::bgVAL(text, base).toString().toStdString(); }

}   // namespace

// Currency, spaces and grouping go first, then reading stops at the first character outside a
// number: "12x" gives 12, while "0x1F", "inf", "nan" and a leading tag give 0. Outside base 10 the
// fraction is dropped, so "FF.8" gives 255 and binary "101.1" gives 5, and hex digits may be in
// either case.
TEST_F(GlobalsTest, BgValCleansDisplayText)
{
    window.display = QStringLiteral("1,234.50");
    EXPECT_EQ(val(QString(), -1), "1234.5");
    EXPECT_EQ(val(QStringLiteral("$ 12.50")), "12.5");
    EXPECT_EQ(val(QStringLiteral("- 5")), "-5");
    EXPECT_EQ(val(QStringLiteral("12x")), "12");
    EXPECT_EQ(val(QStringLiteral("abc")), "0");
    EXPECT_EQ(val(QStringLiteral("FF.8"), 16), "255");
    EXPECT_EQ(val(QStringLiteral("ff"), 16), "255");
    EXPECT_EQ(val(QStringLiteral("101.1"), 2), "5");
    EXPECT_EQ(val(QStringLiteral("inf")), "0");
    EXPECT_EQ(val(QStringLiteral("nan")), "0");
    EXPECT_EQ(val(QStringLiteral("0x1F"), 16), "0");
    EXPECT_EQ(val(QStringLiteral("<RC0>5")), "0");
    window.display = QString();
    EXPECT_EQ(val(QString()), "0");
}

TEST_F(GlobalsTest, BgValWithOtherSymbols)
{
    // The braces give decimal, grouping and currency, so "." groups here and "3.14" reads as 314.
    window.symbols = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    window.display = QStringLiteral("1.234,50");
    EXPECT_EQ(val(QString()), "1234.5");
    EXPECT_EQ(val(QStringLiteral("€12")), "12");
    EXPECT_EQ(val(QStringLiteral("3.14")), "314");
    window.symbols.grouping = QStringLiteral(",");
    EXPECT_EQ(val(QStringLiteral("1,5")), "15");   // grouping equal to the point swallows it
}

TEST_F(GlobalsTest, BgStrWritesCanonicalText)
{
    auto str = [](const char* v, int base) { return Globals::bgSTR(BigNumber::fromString(v), base).toStdString(); };
    // Outside base 10 only the floored whole part is written: 2.5 gives binary 10 and -2.5 gives
    // hex -3.
    EXPECT_EQ(str("2.5", 2), "10");
    EXPECT_EQ(str("-2.5", 16), "-3");
    EXPECT_EQ(str("255", 16), "FF");
    EXPECT_EQ(str("0.1", 10), "0.1");
    EXPECT_EQ(str("2", 10), "2");
    EXPECT_EQ(str("-0", 10), "0");
    EXPECT_EQ(str("1e-129", 10), "1e-129");
    Globals::CurrentNumberSystem = 8;
    // Base -1 takes CurrentNumberSystem, here 8, so 8 is written as 10.
    EXPECT_EQ(str("8", -1), "10");
    const BigNumber third = BigNumber(1) / BigNumber(3);
    EXPECT_EQ(Globals::bgSTR(third * BigNumber(3), 10).toStdString(), "1");
}

// Colour names match in any case: Blue gives RC2, green RC3 and any other name RC0, and a colour
// overrides RC1. With no colour, the first line picks the tag for every row: a bare twenty-dash
// line stays RC0, while the indented one and text with a minus take RC1.
TEST_F(GlobalsTest, TapeRowsCarryColourTags)
{
    using Globals::tapeRows;
    EXPECT_EQ(tapeRows(QString(), QStringLiteral("Red")), QStringList{QString()});
    // A lone newline gives one empty row, but "a" followed by a newline keeps an empty last row.
    EXPECT_EQ(tapeRows(QStringLiteral("\n"), QStringLiteral("Blue")), QStringList{QString()});
    EXPECT_EQ(tapeRows(QString(20, '-'), QString()), QStringList{"<RC0>" + QString(20, '-')});
    EXPECT_EQ(tapeRows("  " + QString(20, '-'), QString()), QStringList{"<RC1>  " + QString(20, '-')});
    EXPECT_EQ(tapeRows(QStringLiteral("4 -"), QString()), QStringList{"<RC1>4 -"});
    EXPECT_EQ(tapeRows(QStringLiteral("   -5"), QString()), QStringList{"<RC1>   -5"});
    EXPECT_EQ(tapeRows(QStringLiteral("4 -"), QStringLiteral("Blue")), QStringList{"<RC2>4 -"});
    EXPECT_EQ(tapeRows(QStringLiteral("x"), QStringLiteral("BLUE")), QStringList{"<RC2>x"});
    EXPECT_EQ(tapeRows(QStringLiteral("x"), QStringLiteral("green")), QStringList{"<RC3>x"});
    EXPECT_EQ(tapeRows(QStringLiteral("x"), QStringLiteral("Purple")), QStringList{"<RC0>x"});
    EXPECT_EQ(tapeRows(QStringLiteral("a\nb\n-c"), QString()), (QStringList{"<RC0>a", "<RC0>b", "<RC0>-c"}));
    EXPECT_EQ(tapeRows(QStringLiteral("-a\nb"), QString()), (QStringList{"<RC1>-a", "<RC1>b"}));
    EXPECT_EQ(tapeRows(QStringLiteral("a\n"), QString()), (QStringList{"<RC0>a", "<RC0>"}));
    // No row ever holds a control character, so a saved tape reads back.
    EXPECT_EQ(tapeRows(QStringLiteral("a\r\nb\rc"), QString()), (QStringList{"<RC0>a", "<RC0>b", "<RC0>c"}));
    // The length of 14 keeps the embedded NUL; NUL, tab, escape, delete and U+0085 each become a
    // space.
    EXPECT_EQ(tapeRows(QString::fromUtf8("Nul\0Name\tx\x1b\x7f\xc2\x85", 14), QStringLiteral("Blue")),
              QStringList{QStringLiteral("<RC2>Nul Name x   ")});
    EXPECT_EQ(tapeRows(QString::fromUtf8("a\u2028b\u2029c\u00a0d"), QString()),
              QStringList{QString::fromUtf8("<RC0>a b c\u00a0d")});
}

TEST_F(GlobalsTest, TapeAppendsToTheWindow)
{
    Globals::Tape(QStringLiteral("5  "));
    Globals::Tape(QString());
    // Each call appends its rows, trailing spaces stay, and empty text adds an untagged empty row.
    EXPECT_EQ(window.tape, (QStringList{"<RC0>5  ", QString()}));
}

TEST_F(GlobalsTest, CTapeWritesABoldLabelAtFourPlacesAndRestoresThePlaces)
{
    window.display = QStringLiteral("2");
    Globals::cTape(QStringLiteral("Feet"), BigNumber::fromString(QStringLiteral("1234.56789")));
    Globals::cTape(QStringLiteral("Same"), BigNumber(2));   // equal to the display: nothing
    Globals::cTape(QString(), BigNumber(3));
    // The label is written bold with a colon, and the value at four places; an empty label still
    // gives ": ".
    EXPECT_EQ(window.tape, (QStringList{"<RC0><B>Feet: </B>1,234.5679", "<RC0><B>: </B>3"}));
    EXPECT_EQ(window.places, 8);
    window.failFormat = true;
    // The formatter's exception passes out of cTape, and places is 8 again afterwards.
    EXPECT_THROW(Globals::cTape(QStringLiteral("X"), BigNumber(7)), std::runtime_error);
    EXPECT_EQ(window.places, 8);
}

// Quotes only a field that holds a comma or a quote, doubling each quote; leading or trailing
// spaces need no quotes.
TEST(Csv, FormatQuotesOnlyWhenNeeded)
{
    using Globals::csvFormat;
    EXPECT_EQ(csvFormat(QString()), QString());
    EXPECT_EQ(csvFormat(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    EXPECT_EQ(csvFormat(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
    EXPECT_EQ(csvFormat(QStringLiteral("  plain ")), QStringLiteral("  plain "));
}

// Fields become tab-separated, with quotes removed and a doubled quote read as one. A trailing
// empty field is dropped. A quote opened mid-field runs to the next quote or to the end, keeping
// commas inside it. A tab already in a field looks the same as a separator.
TEST(Csv, ToTabReadsFields)
{
    using Globals::csvToTab;
    // clang-format off
    const struct {
        const char* line;
        const char* tabs;
    } cases[] = {
        {"a,b,c", "a\tb\tc"},   {"a,,c", "a\t\tc"},        {",b", "\tb"},
        {"a,b,", "a\tb"},       {"abc", "abc"},            {"", ""},
        {"\"a,b\",c", "a,b\tc"}, {"\"a\"\"b\",c", "a\"b\tc"}, {"a,\"\"", "a"},
        {"ab\"c,d", "abc,d"},   {"\"ab\"cd,e", "abcd\te"}, {"a\tb,c", "a\tb\tc"},
        {"\"open,end", "open,end"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(csvToTab(QString::fromUtf8(c.line)).toStdString(), c.tabs) << c.line;
}

// This round trip works because no field holds a tab and the last field is not empty; csvToTab
// would lose either.
TEST(Csv, ALoanRecordRoundTrips)
{
    // clang-format off
    QStringList fields{"Bob's \"big\", red truck", "1", "25000", "6.5", "60", "0", "3", "2026-01-15",
                       "2", "30000", "5000", "1000", "0", "7.25", "0", "0", "0", "0", "0"};
    // clang-format on
    ASSERT_EQ(fields.size(), 19);
    QStringList quoted;
    for (const QString& f : fields)
        quoted << Globals::csvFormat(f);
    EXPECT_EQ(Globals::csvToTab(quoted.join(',')).split('\t'), fields);
}

TEST(Globals, SmallHelpers)
{
    EXPECT_EQ(Globals::ZQ_Version(true), App::ShortVersion());
    EXPECT_EQ(Globals::ZQ_Version(false), Globals::ZQ_Version(true));
}
