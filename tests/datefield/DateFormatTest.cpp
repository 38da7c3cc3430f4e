// The format language: splitting a format and composing a date's text.

#include "datefield/Date.h"
#include "datefield/DateFormat.h"

#include <gtest/gtest.h>

namespace {
// A Thursday shared by most rows, so the weekday tokens are checked on the same date as the
// numeric ones.
const Date kSep30(2021, 9, 30);
}

// Each row parses a format and composes the date with it, so a row checks parse and compose
// together. Zero padding comes only from doubled letters (2021-03-05 gives 03/05), and the year
// token's width picks the digits: 2005 gives 05 under y or yy and 2005 from yyy up.
TEST(DateFormat, FieldTexts)
{
    struct Row {
        const char* format;
        Date date;
        const char* text;
    } rows[] = {
        {"m/d/yy", kSep30, "9/30/21"},
        {"mm/dd/yyyy", Date(2021, 3, 5), "03/05/2021"},
        {"MMMM d, yyyy", kSep30, "September 30, 2021"},
        {"mmmm", Date(2021, 2, 1), "Febuary"},
        {"mmm", Date(2021, 2, 1), "Feb"},
        {"dddd", kSep30, "Thursday"},
        {"ddd", kSep30, "Thu"},
        {"yyyymmdd", kSep30, "20210930"},
        {"mm/dd/yyyy.", kSep30, "09/30/2021."},
        {"y", Date(2005, 1, 1), "05"},
        {"yy", Date(2005, 1, 1), "05"},
        {"yyy", Date(2005, 1, 1), "2005"},
        {"mmmmmm", kSep30, "September"},
        {"Day d", kSep30, "30a21 30"},   // D and y are field letters, "a" is text
        {"d-mmm-yyyy", Date(2024, 2, 29), "29-Feb-2024"},
    };
    for (const Row& r : rows) {
        const DateFormat::Layout layout = DateFormat::parse(QString::fromLatin1(r.format));
        EXPECT_EQ(DateFormat::compose(r.date, layout).text, QString::fromLatin1(r.text)) << r.format;
    }
}

TEST(DateFormat, AnUnknownTokenShowsNothing)
{
    // fieldText turns one token into its text and gives an empty string for a mixed token such as
    // md, for no token and for a letter outside the language; letter case does not matter, so
    // YYYYY reads as a long year.
    EXPECT_EQ(DateFormat::fieldText(kSep30, QStringLiteral("md")), QString());
    EXPECT_EQ(DateFormat::fieldText(kSep30, QString()), QString());
    EXPECT_EQ(DateFormat::fieldText(kSep30, QStringLiteral("x")), QString());
    EXPECT_EQ(DateFormat::fieldText(kSep30, QStringLiteral("YYYYY")), QStringLiteral("2021"));
}

// parse puts one separator after each field but the last, and a trailing one only when text
// follows the last field, as the dot in mm/dd/yyyy. does; fields that touch get empty separators.
TEST(DateFormat, AFormatSplitsIntoFieldsAndTheTextAfterEach)
{
    struct Row {
        const char* format;
        QStringList fields;
        QStringList seps;
    } rows[] = {
        {"m/d/yy", {"m", "d", "yy"}, {"/", "/"}},     {"MMMM d, yyyy", {"mmmm", "d", "yyyy"}, {" ", ", "}},
        {"yyyymmdd", {"yyyy", "mm", "dd"}, {"", ""}}, {"mm/dd/yyyy.", {"mm", "dd", "yyyy"}, {"/", "/", "."}},
        {"Day d", {"d", "y", "d"}, {"a", " "}},
    };
    for (const Row& r : rows) {
        const DateFormat::Layout layout = DateFormat::parse(QString::fromLatin1(r.format));
        EXPECT_EQ(layout.fields, r.fields) << r.format;
        EXPECT_EQ(layout.seps, r.seps) << r.format;
        // The format keeps the capitals it was given, while the field tokens come back in lower
        // case (MMMM becomes mmmm).
        EXPECT_EQ(layout.format, QString::fromLatin1(r.format)) << "kept as assigned";
    }
}

TEST(DateFormat, AnUnusableFormatBecomesTheShortOne)
{
    // An empty format, one that starts with a space or a digit, and one wrapped in quotes all fall
    // back to m/d/yy and its three fields.
    for (const QString& bad :
         {QString(), QStringLiteral(" m/d/yy"), QStringLiteral("1/d"), QStringLiteral("\"mm/dd/yyyy\"")}) {
        const DateFormat::Layout layout = DateFormat::parse(bad);
        EXPECT_EQ(layout.format, QStringLiteral("m/d/yy")) << qPrintable(bad);
        EXPECT_EQ(layout.fields, QStringList({"m", "d", "yy"}));
    }
}

TEST(DateFormat, TheTextCarriesTheLengthOfEveryPiece)
{
    const DateFormat::Text t = DateFormat::compose(kSep30, DateFormat::parse(QStringLiteral("m/d/yy")));
    // Widths count the characters each piece takes in the composed text: 9/30/21 gives month 1,
    // day 2, year 2 and 1 for each slash.
    EXPECT_EQ(t.fieldWidths, QList<int>({1, 2, 2}));
    EXPECT_EQ(t.sepWidths, QList<int>({1, 1}));
    const DateFormat::Text named =
        DateFormat::compose(Date(2021, 5, 3), DateFormat::parse(QStringLiteral("mmmm d, yyyy")));
    EXPECT_EQ(named.text, QStringLiteral("May 3, 2021"));
    // A month name is one field, so May is 3 wide and the comma with its space is a 2-wide
    // separator; the widths follow the date, since September would be 9 wide.
    EXPECT_EQ(named.fieldWidths, QList<int>({3, 1, 4}));
    EXPECT_EQ(named.sepWidths, QList<int>({1, 2}));
}
