/*
 * Table-driven checks of TapeMarkup::parse, which reads an optional RC colour tag in either letter
 * case and splits the rest at every <B> or </B> tag into pieces, alongside the plain text without
 * tags. RC1, RC2 and RC3 give red, blue and green; RC0, RC7 and a missing tag give Ordinary, and
 * any other angle-bracket prefix stays in the text.
 */
#include "mainwindow/tape/TapeMarkup.h"

#include <gtest/gtest.h>

using TapeMarkup::TagColour;

namespace {

// One table row: the input, its colour, its pieces and its plain text.
struct MarkupCase {
    const char* row;
    TagColour colour;
    QStringList pieces;
    const char* plain;
};

class TapeMarkupParse : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TapeMarkupParse, ReadsTagAndBoldPieces)
{
    const MarkupCase& c = GetParam();
    const TapeMarkup::Row row = TapeMarkup::parse(QString::fromUtf8(c.row));
    EXPECT_EQ(row.colour, c.colour) << c.row;
    EXPECT_EQ(row.pieces, c.pieces) << c.row;
    EXPECT_EQ(row.plain, QString::fromUtf8(c.plain)) << c.row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TapeMarkupParse,
    ::testing::Values(MarkupCase{"", TagColour::Ordinary, {""}, ""}, MarkupCase{"<RC0>", TagColour::Ordinary, {""}, ""},
                      MarkupCase{"<RC2>", TagColour::Blue, {""}, ""},
                      MarkupCase{"<RC1>-5", TagColour::Red, {"-5"}, "-5"},
                      MarkupCase{"<rc3>12", TagColour::Green, {"12"}, "12"},
                      MarkupCase{"<RC7>abc", TagColour::Ordinary, {"abc"}, "abc"},
                      MarkupCase{"<XY1>abc", TagColour::Ordinary, {"<XY1>abc"}, "<XY1>abc"},
                      MarkupCase{"<RC0><B>Total: </B>42", TagColour::Ordinary, {"", "Total: ", "42"}, "Total: 42"},
                      MarkupCase{"a</B>b", TagColour::Ordinary, {"a", "b"}, "ab"},
                      MarkupCase{"x<B>y", TagColour::Ordinary, {"x", "y"}, "xy"},
                      MarkupCase{"<B><B>z", TagColour::Ordinary, {"", "", "z"}, "z"},
                      MarkupCase{"<RC2>m<b>n</b>o", TagColour::Blue, {"m", "n", "o"}, "mno"},
                      MarkupCase{"<RC0>\u221A9 \u20AC", TagColour::Ordinary, {"\u221A9 \u20AC"}, "\u221A9 \u20AC"}));

// Repeated <B> tags still toggle, so whether a piece is bold depends only on its position: the odd
// indexes here are bold.
TEST(TapeMarkup, PieceAlternatesRegularAndBold)
{
    const TapeMarkup::Row row = TapeMarkup::parse(QStringLiteral("a<B>b<B>c<B>d"));
    ASSERT_EQ(row.pieces.size(), 4);
    EXPECT_FALSE(row.isBold(0));
    EXPECT_TRUE(row.isBold(1));
    EXPECT_FALSE(row.isBold(2));
    EXPECT_TRUE(row.isBold(3));
}

}   // namespace
