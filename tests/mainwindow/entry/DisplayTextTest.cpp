// The display text helpers: grouping, cleaning a display back to a number
// text, repeating, counting and reading a row of numbers.

#include "mainwindow/entry/DisplayText.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

using namespace DisplayText;

TEST(InsertCharsIntoString, GroupsFromTheRight)
{
    struct Case {
        QString source, chars;
        int interval;
        QString expected;
    };
    // The sign is grouped like a digit, so "-123" becomes "-,123"; a separator of several
    // characters goes in whole, and interval 0 or a source no longer than the interval comes back
    // unchanged.
    const Case cases[] = {
        {"1234567", ",", 3, "1,234,567"},
        {"123", ",", 3, "123"},
        {"1234", ",", 3, "1,234"},
        {"123456", ",", 3, "123,456"},
        {"7FFFFFFF", " ", 4, "7FFF FFFF"},
        {"101010", " ", 4, "10 1010"},
        {"", ",", 3, ""},
        {"-123", ",", 3, "-,123"},   // the sign counts: callers take it off first
        {"1234567", "''", 3, "1''234''567"},
        {"1234", ",", 0, "1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertCharsIntoString(c.source, c.chars, c.interval), c.expected) << c.source.toStdString();
}

TEST(LCDTextCleaned, ReadsTheDisplayBackAsANumberText)
{
    struct Case {
        QString text, decimal, thousands, currency, expected;
    };
    // Thousands symbols, blanks and the currency symbol are removed, including the blank after
    // "$", and the decimal symbol becomes "."; a trailing point stays, as in 12.
    const Case cases[] = {
        {"1.234,5", ",", ".", "$", "1234.5"},
        {"7FFF FFFF", ".", ",", "$", "7FFFFFFF"},
        {"-1,234.50", ".", ",", "$", "-1234.50"},
        {"$ 12.50", ".", ",", "$", "12.50"},
        {"\u20AC12", ".", ",", "\u20AC", "12"},
        {"1'234.5", ".", "'", "$", "1234.5"},
        {"12.", ".", ",", "$", "12."},
        {"1 234,5", ",", " ", "$", "1234.5"},
        {"0", ".", ",", "", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LCDTextCleaned(c.text, c.decimal, c.thousands, c.currency), c.expected) << c.text.toStdString();
}

TEST(ZQ_Repeat, RepeatsWholeCopies)
{
    // Counts of zero or below give an empty text, and multi-character texts repeat whole.
    EXPECT_EQ(ZQ_Repeat("-", 30), QString(30, '-'));
    EXPECT_EQ(ZQ_Repeat("ab", 3), "ababab");
    EXPECT_EQ(ZQ_Repeat("\u00B2x", 2), "\u00B2x\u00B2x");
    EXPECT_EQ(ZQ_Repeat("0", 1), "0");
    EXPECT_EQ(ZQ_Repeat("0", 0), "");
    EXPECT_EQ(ZQ_Repeat("0", -3), "");
}

TEST(ZQ_CountOccurances, CountsOverlapsToo)
{
    // Matches may overlap, so "aaaa" holds "aa" three times, and an empty needle counts one per
    // character of the source.
    EXPECT_EQ(ZQ_CountOccurances("aaaa", "aa"), 3);
    EXPECT_EQ(ZQ_CountOccurances(" 1010 0101", " "), 2);
    EXPECT_EQ(ZQ_CountOccurances("abc", ""), 3);
    EXPECT_EQ(ZQ_CountOccurances("abc", "x"), 0);
    EXPECT_EQ(ZQ_CountOccurances("", " "), 0);
}

TEST(bgArray, ReadsOneNumberPerPiece)
{
    // The text is split at commas and blanks around pieces are ignored; a piece that is no number
    // reads as zero, one led by a number reads that number (2.5kg as 2.5), and an empty text still
    // yields one element.
    const QVector<BigNumber> row = bgArray("1, 0.3048,12");
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toString(), "1");
    EXPECT_EQ(row[1].toString(), "0.3048");
    EXPECT_EQ(row[2].toString(), "12");

    const QVector<BigNumber> odd = bgArray("x,,2.5kg");
    ASSERT_EQ(odd.size(), 3);
    EXPECT_TRUE(odd[0].isZero());
    EXPECT_TRUE(odd[1].isZero());
    EXPECT_EQ(odd[2].toString(), "2.5");

    EXPECT_EQ(bgArray("").size(), 1);
}
