/*
 * Tests TapeList, its TapeModel, and the TapeRowDelegate that lays out and paints each row. The
 * layoutRow tests fix the sizing rule: the text after a colour tag starts at the list's text size,
 * or 12 pixels when that is 0, ends 6 pixels from the cell's right edge, and shrinks to the
 * largest whole pixel size that fits, dropping to half a pixel and cutting its start with an
 * ellipsis when none does. The paint tests grab the viewport and count pixels by colour to check
 * tag colours, the margin, selection colours, replaced rows painted afresh, and scrolling on tapes
 * taller than the scroll bar's int range.
 */
#include "mainwindow/tape/TapeList.h"
#include "Screenshot.h"
#include "mainwindow/tape/TapeModel.h"
#include "mainwindow/tape/TapeRowDelegate.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>

#include <limits>

namespace {

using Layout = TapeRowDelegate::Layout;

QFont tapeFont() { return TapeList::tapeFont(); }

// Right end of a layout's last piece: its x plus the advance of its text at the layout's pixel
// size and bold setting, which the tests compare with the cell width minus the 6-pixel margin.
double endOf(const Layout& layout, const QFont& font)
{
    const TapeRowDelegate::Piece& last = layout.pieces.constLast();
    QFont f = TapeRowDelegate::fontAtPixels(font, layout.pixelSize);
    f.setBold(last.bold);
    return last.x + QFontMetricsF(f).horizontalAdvance(last.text);
}

// Counts the pixels in area, both edges included, for which match holds.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Each test wants one channel above 200 and the other two below 80, so anti-aliased edges that
// blend toward the background do not count.
bool isRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool isGreen(QColor c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; }
bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }

TEST(TapeList, RowsAppendReplaceAndClear)
{
    TapeList list;
    EXPECT_EQ(list.RowCount(), 0);
    list.AddRow(QString());
    list.addRows({QStringLiteral("<RC0>1"), QStringLiteral("<RC1>-2")});
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.rowText(2), QStringLiteral("<RC1>-2"));
    // An index past the end gives an empty string.
    EXPECT_EQ(list.rowText(9), QString());
    // The model's display data is the raw row, tag included.
    EXPECT_EQ(list.tapeModel()->data(list.tapeModel()->index(1)).toString(), QStringLiteral("<RC0>1"));

    QSignalSpy inserted(list.tapeModel(), &QAbstractItemModel::rowsInserted);
    list.addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(inserted.count(), 1);   // one insert for a batch

    list.setRows({QStringLiteral("x")});
    EXPECT_EQ(list.rows(), QStringList{QStringLiteral("x")});
    list.RemoveAllRows();
    EXPECT_EQ(list.RowCount(), 0);
}

TEST(TapeRowLayout, FittingLineEndsSixPixelsFromTheRightAtTwelve)
{
    const QFont font = tapeFont();
    // A text size of 0 means the default of 12 pixels.
    const Layout l = TapeRowDelegate::layoutRow(QStringLiteral("<RC0>1,234.50 +"), font, 0, 300);
    EXPECT_EQ(l.pixelSize, 12);
    // A row with no bold markup is a single piece.
    ASSERT_EQ(l.pieces.size(), 1);
    // The piece is placed to end at 300 - 6 = 294.
    EXPECT_NEAR(endOf(l, font), 300 - 6, 0.01);
    EXPECT_GT(l.baseline, 0);   // hangs from the top: baseline at the ascent
}

TEST(TapeRowLayout, ListTextSizeIsTheStartingSize)
{
    const QFont font = tapeFont();
    // A nonzero text size is the first size tried, and this short row fits at it.
    EXPECT_EQ(TapeRowDelegate::layoutRow(QStringLiteral("12"), font, 14, 300).pixelSize, 14);
}

TEST(TapeRowLayout, WideLineShrinksToTheFirstFittingSize)
{
    const QFont font = tapeFont();
    const QString text = QStringLiteral("<RC0>123456789012345678901234567890");
    const qreal width = 200;
    const Layout l = TapeRowDelegate::layoutRow(text, font, 0, width);
    // At the chosen size the text plus the 6-pixel margin fits in 200, and one pixel larger it
    // does not, so the chosen size is the largest whole size that fits.
    ASSERT_LT(l.pixelSize, 12);
    ASSERT_GE(l.pixelSize, 1);
    auto widthAt = [&](qreal px) {
        // Measures only the text after the five-character tag, which is what gets drawn.
        return QFontMetricsF(TapeRowDelegate::fontAtPixels(font, px)).horizontalAdvance(text.mid(5));
    };
    EXPECT_LE(widthAt(l.pixelSize) + 6, width);
    EXPECT_GT(widthAt(l.pixelSize + 1) + 6, width);
    EXPECT_NEAR(endOf(l, font), width - 6, 0.01);
}

// A line too wide even at half a pixel shows its end, its start cut off
// by "…", inside the cell.
TEST(TapeRowLayout, LineThatNeverFitsShowsItsEndAfterAnEllipsis)
{
    const QFont font = tapeFont();
    const QString line = QStringLiteral("<RC0>") + QString(400, QLatin1Char('8')) + QStringLiteral("<B>Total</B>42");
    const Layout l = TapeRowDelegate::layoutRow(line, font, 0, 40);
    // At width 40 even half a pixel is too wide for 400 eights, so the size stops at 0.5 and the
    // row is elided.
    EXPECT_EQ(l.pixelSize, 0.5);
    EXPECT_TRUE(l.elided);
    // The pieces run from the ellipsis through the visible tail, ending with the bold Total and
    // the regular 42.
    ASSERT_GE(l.pieces.size(), 3);
    EXPECT_EQ(l.pieces.constFirst().text, QStringLiteral("\u2026"));
    EXPECT_GE(l.pieces.constFirst().x, 0);
    EXPECT_EQ(l.pieces.constLast().text, QStringLiteral("42"));
    EXPECT_FALSE(l.pieces.constLast().bold);
    EXPECT_EQ(l.pieces[l.pieces.size() - 2].text, QStringLiteral("Total"));
    EXPECT_TRUE(l.pieces[l.pieces.size() - 2].bold);
    // The end may pass the margin by up to one pixel.
    EXPECT_LE(endOf(l, font), 40 - 6 + 1);
}

// The size found by halving is the one the step-by-step shrink finds.
TEST(TapeRowLayout, HalvingFindsTheSizeOfTheStepByStepShrink)
{
    const QFont font = tapeFont();
    const QString text = QStringLiteral("<RC0>1,234,567,890.125 +");
    // Reference rule: start at the given size, step down one pixel while the text plus the margin
    // is wider than the cell, and give 0.5 once the size would fall below 1.
    auto stepByStep = [&](int start, qreal width) -> qreal {
        qreal size = start;
        while (width < QFontMetricsF(TapeRowDelegate::fontAtPixels(font, size)).horizontalAdvance(text.mid(5)) + 6) {
            size -= 1;
            if (size < 1)
                return 0.5;
        }
        return size;
    };
    // Start 0 stands for the default 12, and 40 starts above it; widths run from 10 to 395 in
    // steps of 7, so fitting, shrinking and never-fitting cases all come up.
    for (int start : {0, 12, 14, 40}) {
        for (qreal width = 10; width <= 400; width += 7) {
            const qreal want = stepByStep(start > 0 ? start : 12, width);
            EXPECT_EQ(TapeRowDelegate::layoutRow(text, font, start, width).pixelSize, want)
                << "start " << start << " width " << width;
        }
    }
}

// A row of ten million characters is laid out from a bounded part of it.
TEST(TapeRowLayout, AHugeRowIsLaidOutFromABoundedPart)
{
    const QFont font = tapeFont();
    const QString huge = QStringLiteral("<RC1>") + QString(10'000'000, QLatin1Char('7')) + QStringLiteral(" -");
    const Layout l = TapeRowDelegate::layoutRow(huge, font, 0, 300);
    // The colour comes from the tag even though the text is cut.
    EXPECT_EQ(l.colour, TapeMarkup::TagColour::Red);
    EXPECT_EQ(l.pixelSize, 0.5);
    EXPECT_TRUE(l.elided);
    // measuredCharacters counts the characters measured, and kMeasureLimit bounds it however long
    // the row is.
    EXPECT_LE(l.measuredCharacters, TapeRowDelegate::kMeasureLimit);
    // The last piece keeps the row's real end, the last sevens and the sign.
    EXPECT_TRUE(l.pieces.constLast().text.endsWith(QStringLiteral("777 -")));

    // A long row that may still fit a wide cell is measured a few times
    // only, not once per size step.
    const QString wide = QString(3000, QLatin1Char('5'));
    // Ten times the text's length caps what may be measured, far less than one measurement per
    // pixel size from 40 down.
    const Layout w = TapeRowDelegate::layoutRow(wide, font, 40, 2000);
    EXPECT_LE(w.measuredCharacters, 10 * wide.size());
}

TEST(TapeRowLayout, BoldPiecesFollowEachOtherFromTheRegularStart)
{
    const QFont font = tapeFont();
    // A row whose text starts with <B> yields an empty regular piece first, keeping the regular
    // and bold pieces alternating.
    const Layout l = TapeRowDelegate::layoutRow(QStringLiteral("<RC0><B>Total: </B>42"), font, 0, 300);
    ASSERT_EQ(l.pieces.size(), 3);
    EXPECT_EQ(l.pieces[0].text, QString());
    EXPECT_TRUE(l.pieces[1].bold);
    EXPECT_EQ(l.pieces[1].text, QStringLiteral("Total: "));
    EXPECT_FALSE(l.pieces[2].bold);
    // Placement uses the regular-font width of the whole plain text, so the empty first piece and
    // the bold piece both start at 294 minus that width.
    const qreal plain =
        QFontMetricsF(TapeRowDelegate::fontAtPixels(font, 12)).horizontalAdvance(QStringLiteral("Total: 42"));
    EXPECT_NEAR(l.pieces[0].x, 300 - 6 - plain, 0.01);
    EXPECT_NEAR(l.pieces[1].x, l.pieces[0].x, 0.01);
    EXPECT_GT(l.pieces[2].x, l.pieces[1].x);
    EXPECT_GE(endOf(l, font), 300 - 6 - 0.01);   // bold may push past the margin
}

// Shows a 260 by 200 list holding nine rows: blank, red, blue, a lower-case green tag, a bold
// total, an unknown RC7 tag, bold red, and two long numbers that must shrink or be elided.
class TapeListPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.resize(260, 200);
        list.setRows({QString(), QStringLiteral("<RC1>-5"), QStringLiteral("<RC2>Copy (1,234.50)"),
                      QStringLiteral("<rc3>12"), QStringLiteral("<RC0><B>Total: </B>42"), QStringLiteral("<RC7>abc"),
                      QStringLiteral("<RC1><b>bold red</b>"),
                      QStringLiteral("<RC0>123,456,789,012,345,678,901,234.25 +"),
                      QStringLiteral("<RC0>123,456,789,012,345,678,901,234,567,890,123,456,789.25 +")});
        list.show();
    }
    QRect rowRect(int row) { return list.rowRect(row); }
    // Grabs only the viewport, so rectangles from rowRect are in the image's own coordinates.
    QImage grab() { return list.viewport()->grab().toImage(); }

    TapeList list;
};

TEST_F(TapeListPaint, RowsTakeTheirTagColours)
{
    const QImage image = grab();
    WindowTestKit::screenshot(image, QStringLiteral("tape_list_rows"));
    EXPECT_GT(countPixels(image, rowRect(1), isRed), 0);
    EXPECT_GT(countPixels(image, rowRect(2), isBlue), 0);
    EXPECT_GT(countPixels(image, rowRect(3), isGreen), 0);
    // The bold total row has no red, and the RC7 row draws neither red nor blue.
    EXPECT_EQ(countPixels(image, rowRect(4), isRed), 0);
    EXPECT_EQ(countPixels(image, rowRect(5), isRed) + countPixels(image, rowRect(5), isBlue), 0);
    // Nothing drawn in the blank row; the right part of each line is inked.
    const QColor base = list.palette().color(QPalette::Base);
    EXPECT_EQ(countPixels(image, rowRect(0), [&](QColor c) { return c != base; }), 0);
    const QRect r = rowRect(1);
    // The rightmost 6 pixels of the red row are the margin and hold no red.
    EXPECT_EQ(countPixels(image, QRect(r.right() - 5, r.top(), 6, r.height()), isRed), 0);   // the margin
}

TEST_F(TapeListPaint, SelectedRowUsesTheSelectionTextColour)
{
    // A click selects the row, and its text is then drawn in the palette's HighlightedText colour
    // instead of its tag colour.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_TRUE(list.isRowSelected(1));
    const QImage image = grab();
    WindowTestKit::screenshot(image, QStringLiteral("tape_list_selected"));
    EXPECT_EQ(countPixels(image, rowRect(1), isRed), 0);
    const QColor text = list.palette().color(QPalette::HighlightedText);
    EXPECT_GT(countPixels(image, rowRect(1), [&](QColor c) { return c == text; }), 0);
}

// Layouts are kept for repainting, and rows that replace others are laid
// out afresh.
TEST_F(TapeListPaint, ReplacedRowsAreNotPaintedFromKeptLayouts)
{
    // The first grab paints every row and leaves laid-out rows kept in the delegate.
    grab();
    EXPECT_GT(list.rowDelegate()->keptLayouts(), 0);
    // Row 1 turns from red to green and the blue copy row goes away, so painting from a kept
    // layout would show the old colours.
    list.setRows({QString(), QStringLiteral("<RC3>12")});
    const QImage image = grab();
    EXPECT_GT(countPixels(image, rowRect(1), isGreen), 0);
    EXPECT_EQ(countPixels(image, rowRect(1), isRed), 0);
    EXPECT_EQ(countPixels(image, rowRect(2), isBlue), 0);
}

TEST_F(TapeListPaint, AHugeRowPaintsItsEndInItsColour)
{
    list.setRows({QStringLiteral("<RC1>") + QString(10'000'000, QLatin1Char('7')) + QStringLiteral(" -")});
    const QImage image = grab();
    WindowTestKit::screenshot(image, QStringLiteral("tape_list_huge_row"));
    // At half a pixel the line is a faint red streak.
    auto reddish = [](QColor c) { return c.red() > c.green() + 30 && c.red() > c.blue() + 30; };
    const QRect r = rowRect(0);
    // Leaves out the 6-pixel margin, so the red has to come from the text itself.
    EXPECT_GT(countPixels(image, QRect(r.left(), r.top(), r.width() - 6, r.height()), reddish), 0);
    // A narrower list must still paint the streak.
    list.resize(200, 200);
    EXPECT_GT(countPixels(grab(), rowRect(0), reddish), 0);
}

// Millions of rows at a large text size make a tape taller than a scroll
// bar's range: its newest row still shows, and so do its first and middle
// rows when scrolled to.
TEST_F(TapeListPaint, ATapeTallerThanTheScrollRangeShowsEveryPart)
{
    constexpr int kRows = 8'000'000;
    list.resize(260, 600);
    // A text size of 300 makes each row tall enough that 8,000,000 rows pass the int maximum in
    // pixels.
    list.setTextSize(300);
    list.setRows({QStringLiteral("<RC1>first")});
    // appendWith hands over the list's TapeRows to fill in place, here with empty rows and a green
    // last row.
    list.appendWith([](TapeRows& rows) {
        for (int i = 1; i < kRows - 1; ++i)
            rows.appendUtf8({});
        rows.appendUtf8("<RC3>last");
        return true;
    });
    // Confirms the premise: the total height in pixels overflows int.
    ASSERT_GT(qint64(kRows) * list.rowHeight(), qint64(std::numeric_limits<int>::max()));
    list.scrollToNewest();
    QCoreApplication::processEvents();
    // followsNewest is set by scrollToNewest and cleared when the bar is moved by hand.
    EXPECT_TRUE(list.followsNewest());
    const QRect last = rowRect(kRows - 1);
    EXPECT_EQ(last.bottom(), list.viewport()->rect().bottom());   // the newest row ends the view exactly
    const QImage newest = grab();
    newest.save(QDir(TestEnv::screenshotDir()).filePath(QStringLiteral("tape_list_taller_than_scroll_range.png")));
    EXPECT_GT(countPixels(newest, last.intersected(list.viewport()->rect()), isGreen), 0);

    QScrollBar* bar = list.verticalScrollBar();
    bar->setValue(0);
    EXPECT_FALSE(list.followsNewest());
    EXPECT_EQ(rowRect(0).top(), 0);
    EXPECT_GT(countPixels(grab(), rowRect(0).intersected(list.viewport()->rect()), isRed), 0);

    // Half the bar's range must land within one thousandth of the rows, 8,000, of the middle row,
    // so the bar maps onto rows in proportion.
    bar->setValue(bar->maximum() / 2);
    const int middle = list.rowAt(0);
    EXPECT_NEAR(middle, kRows / 2, kRows / 1000);
    EXPECT_TRUE(list.viewport()->rect().intersects(rowRect(middle)));

    // One row added while the newest row shows keeps it in view.
    list.scrollToNewest();
    list.AddRow(QStringLiteral("<RC1>added"));
    // The added row has index kRows and must now end the view.
    EXPECT_EQ(rowRect(kRows).bottom(), list.viewport()->rect().bottom());
    EXPECT_GT(countPixels(grab(), rowRect(kRows).intersected(list.viewport()->rect()), isRed), 0);
}

TEST_F(TapeListPaint, ManyRowsScrollToTheNewest)
{
    QStringList rows;
    for (int i = 0; i < 100000; ++i)
        rows << QStringLiteral("<RC0>%1 +").arg(i);
    list.setRows(rows);
    list.scrollToNewest();
    // Lets pending events run before checking that the last row is in view.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.viewport()->rect().intersects(rowRect(99999)));
}

}   // namespace
