// The page of the printed reports: margins, lines, the title's and the
// footer's places, from the printer's resolution and page size.

#include "controls/PageLayout.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    int dpiX, dpiY, pageWidth, pageHeight;
    double bodyHeight, width000;
    double scale;
    int top, left, bottom, right, lineHeight, linesPerPage, printWidth, columnUnit;
};

// US Letter at the tape report's 72 dpi, at the loan report's 300 dpi, and
// with a resolution granted unequal in the two directions.
const Case kCases[] = {
    {"Letter72", 72, 72, 612, 792, 12.0, 18.4, 1.0, 36, 36, 756, 576, 14, 51, 540, 18},
    {"Letter300", 300, 300, 2550, 3300, 49.0, 75.0, 300 / 72.0, 150, 150, 3150, 2400, 57, 52, 2250, 75},
    {"Unequal", 300, 144, 2550, 1584, 24.0, 36.0, 2.0, 72, 150, 1512, 2400, 28, 51, 2250, 36},
};

TEST(PageLayout, MarginsLinesAndColumnsFollowTheResolution)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PageLayout l = PageLayout::compute(c.dpiX, c.dpiY, c.pageWidth, c.pageHeight, c.bodyHeight, c.width000);
        EXPECT_DOUBLE_EQ(l.scale, c.scale);
        EXPECT_EQ(l.pageWidth, c.pageWidth);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.lineHeight, c.lineHeight);
        EXPECT_EQ(l.linesPerPage, c.linesPerPage);
        EXPECT_EQ(l.printWidth, c.printWidth);
        EXPECT_EQ(l.columnUnit, c.columnUnit);
    }
}

TEST(PageLayout, ATinyFontStillGetsALineOfOneDot)
{
    const PageLayout l = PageLayout::compute(1, 1, 100, 100, 0.0, 0.0);
    EXPECT_EQ(l.lineHeight, 1);
    EXPECT_EQ(l.linesPerPage, l.bottom - l.top);
}

TEST(PageLayout, TitleLinesAndFooterStandWhereEveryReportPutsThem)
{
    const PageLayout l = PageLayout::compute(72, 72, 612, 792, 12.0, 18.0);
    EXPECT_EQ(l.titleAt(100), QPointF(256, 36));   // centred on the page, on the top margin
    EXPECT_DOUBLE_EQ(l.lineY(0), 36);
    EXPECT_DOUBLE_EQ(l.lineY(3), 36 + 3 * 14);
    EXPECT_EQ(PageLayout::pageLabel(12), QStringLiteral("Page 12"));
    EXPECT_EQ(l.pageLabelAt(40), QPointF(250, 756));   // centred in the print width from the page's edge
    EXPECT_EQ(l.printedByAt(), QPointF(18, 756));      // one column unit in
}

TEST(PageLayout, PrintedByLineTakesTheLocalesShortDateAndTime)
{
    const QDateTime when(QDate(2024, 3, 1), QTime(14, 5));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(PageLayout::printedByLine(when, us),
              QStringLiteral("Printed by Abacor on ") + us.toString(when.date(), QLocale::ShortFormat) +
                  QStringLiteral(" at ") + us.toString(when.time(), QLocale::ShortFormat));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(PageLayout::printedByLine(when, german), QStringLiteral("Printed by Abacor on 01.03.24 at 14:05"));
}

}   // namespace
