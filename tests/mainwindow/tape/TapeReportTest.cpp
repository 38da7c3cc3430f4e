/*
 * Prints tape rows to a Letter-size PDF through TapeReport and reads the file back with PdfText,
 * skipping when the poppler-utils tools are missing. printRows sets the printer up with
 * preparePrinter, takes the layout TapeReport computes for it and then prints, so each test can
 * compare page counts with the layout's lines per page. The checks cover the title, footer and
 * page numbers, tags kept out of the printed text, red ink for red rows, the exact row count that
 * starts a second page, and an empty tape printing nothing.
 */
#include "mainwindow/tape/TapeReport.h"
#include "Screenshot.h"

#include "PdfText.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

class TapeReportPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PdfText::toolsAvailable())
            GTEST_SKIP() << "poppler-utils not installed";
        path = dir.filePath(QStringLiteral("report.pdf"));
    }
    // Prints `rows` to the PDF and returns the number of pages drawn.
    int printRows(const QStringList& rows)
    {
        QPrinter printer;
        // PDF output, the file and the Letter size are set after preparePrinter, and layoutFor
        // reads the printer only once all of them are in place.
        TapeReport::preparePrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        layout = TapeReport::layoutFor(printer);
        linesPerPage = layout.linesPerPage;
        // Returns the number of pages TapeReport drew, checked against the PDF's own page count.
        return TapeReport::print(printer, TapeRows(rows), when, locale);
    }

    QTemporaryDir dir;
    QString path;
    int linesPerPage = 0;
    ReportLayout layout;
    const QDateTime when{QDate(2026, 1, 15), QTime(10, 30)};
    const QLocale locale{QLocale::English, QLocale::UnitedStates};
};

TEST_F(TapeReportPdf, OnePageWithTitleRowsAndFooter)
{
    EXPECT_EQ(printRows({QStringLiteral("<RC0>1,234.50 +"), QStringLiteral("<RC1>-5"),
                         QStringLiteral("<RC0><B>Total: </B>42"), QStringLiteral("<RC9>odd tag")}),
              1);
    // The 72 dpi asked for is granted: half-inch margins of 36 dots.
    EXPECT_DOUBLE_EQ(layout.scale, 1.0);
    EXPECT_EQ(layout.top, 36);
    // Letter is 612 dots wide at 72 dpi, so the right edge sits 36 dots in from 612.
    EXPECT_EQ(layout.right, 612 - 36);
    const QString text = PdfText::text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Tape Report..."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50 +")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total: 42")));
    EXPECT_TRUE(text.contains(QStringLiteral("odd tag")));
    // Tag markup must not reach the printed text.
    EXPECT_FALSE(text.contains(QStringLiteral("<RC")));
    EXPECT_FALSE(text.contains(QStringLiteral("<B>")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(text.contains(PageLayout::printedByLine(when, locale))) << text.toStdString();
    EXPECT_EQ(PdfText::pageCount(path), 1);

    const QImage page = PdfText::page(path, 1);
    WindowTestKit::screenshot(page, QStringLiteral("tape_report_page1"));
    // Counts strongly red pixels to show that the RC1 row prints in colour.
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += (c.red() > 200 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
        }
    EXPECT_GT(red, 0);
}

TEST_F(TapeReportPdf, SecondPageExactlyWhenRowsOverflow)
{
    // Measure a page first, then fill it exactly and by one row more.
    printRows({QStringLiteral("x")});
    ASSERT_GT(linesPerPage, 3);
    // Three of a page's lines go to something other than rows, so linesPerPage - 3 rows fill page
    // 1 exactly and one more starts page 2.
    const int perPage = linesPerPage - 3;
    QStringList rows;
    for (int i = 1; i <= perPage; ++i)
        rows << QStringLiteral("<RC0>%1 +").arg(i);
    EXPECT_EQ(printRows(rows), 1);
    EXPECT_EQ(PdfText::pageCount(path), 1);

    rows << QStringLiteral("<RC0>last row");
    EXPECT_EQ(printRows(rows), 2);
    EXPECT_EQ(PdfText::pageCount(path), 2);
    // The extracted text separates pages with form feeds.
    const QStringList pages = PdfText::text(path).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    // Each page repeats the title.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Tape Report...")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("last row")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("last row")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1")));
}

TEST_F(TapeReportPdf, NoRowsDrawsNothing)
{
    // An empty tape draws no page and no title.
    EXPECT_EQ(printRows({}), 0);
    EXPECT_FALSE(PdfText::text(path).contains(QStringLiteral("Tape Report")));
}

}   // namespace
