/*
 * Checks ReportLayout::compute, which derives margins, line height, lines per page, print width
 * and column unit from the printer's resolutions and page size. The tests also cover place and
 * placeOf, which spread rows over pages.
 */
#include "mainwindow/tape/ReportLayout.h"

#include <gtest/gtest.h>

TEST(ReportLayout, LetterPageAt72Dpi)
{
    // US Letter at 72 dpi: 612 x 792 dots; a 12-dot line and "000" 18 wide.
    const ReportLayout l = ReportLayout::compute(72, 72, 612, 792, 12.0, 18.4);
    EXPECT_DOUBLE_EQ(l.scale, 1.0);
    EXPECT_EQ(l.top, 36);
    EXPECT_EQ(l.left, 36);
    EXPECT_EQ(l.bottom, 756);
    EXPECT_EQ(l.right, 576);
    EXPECT_EQ(l.lineHeight, 14);
    EXPECT_EQ(l.linesPerPage, (756 - 36) / 14);
    EXPECT_EQ(l.printWidth, 540);
    EXPECT_EQ(l.columnUnit, 18);
}

TEST(ReportLayout, ScalesWithGrantedResolution)
{
    // With 300 dpi across and 144 dpi down, the scale of 2.0 follows the vertical 144 / 72. The
    // 150-dot left margin is half of 300, the 72-dot top margin half of 144, and the 24-dot line
    // becomes 28.
    const ReportLayout l = ReportLayout::compute(300, 144, 2550, 1584, 24.0, 36.0);
    EXPECT_DOUBLE_EQ(l.scale, 2.0);
    EXPECT_EQ(l.top, 72);
    EXPECT_EQ(l.left, 150);
    EXPECT_EQ(l.bottom, 1584 - 72);
    EXPECT_EQ(l.right, 2550 - 150);
    EXPECT_EQ(l.lineHeight, 28);
}

TEST(ReportLayout, RowsFillPositionsThreeToNMinusOne)
{
    ReportLayout l;
    l.linesPerPage = 10;   // 7 rows a page, at positions 3..9
    const struct {
        int rows;
        int lastPage;
        int lastLine;
    } cases[] = {{1, 1, 3}, {7, 1, 9}, {8, 2, 3}, {14, 2, 9}, {15, 3, 3}};
    for (const auto& c : cases) {
        const auto places = l.place(c.rows);
        ASSERT_EQ(places.size(), c.rows);
        EXPECT_EQ(places.constLast().page, c.lastPage) << c.rows;
        EXPECT_EQ(places.constLast().line, c.lastLine) << c.rows;
        EXPECT_EQ(places.constFirst().line, 3);
        for (int i = 0; i < c.rows; ++i) {   // one row's place is the list's
            EXPECT_EQ(l.placeOf(i).page, places.at(i).page) << i;
            EXPECT_EQ(l.placeOf(i).line, places.at(i).line) << i;
        }
    }
}

TEST(ReportLayout, TinyPagesStillTakeOneRowEach)
{
    ReportLayout l;
    l.linesPerPage = 2;
    const auto places = l.place(3);
    EXPECT_EQ(places.at(0).page, 1);
    EXPECT_EQ(places.at(1).page, 2);
    EXPECT_EQ(places.at(2).page, 3);
    EXPECT_EQ(places.at(2).line, 3);
}
