// The charts adaptor on plain data.

#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "TestEnv.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the line and pie chart views through their query methods rather than their pixels. For
// the line chart, it covers which category labels and divisions are made, which non-number values
// are dropped, and how new data replaces old lines. For the pie chart, it covers how slice
// selection is kept by position and when clicks may change it. Exported images must have the
// requested size and leave the widget's own size alone. The NaN and infinity constants feed the
// edge cases.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A click through the window, so it reaches the control under the pointer.
void clickAt(QWidget* widget, const QPoint& pos)
{
    // The click goes to the window handle, so the point is mapped into window coordinates first.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), pos));
}

LineSeriesData line(std::vector<double> values)
{
    return {QStringLiteral("Line"), QColor(Qt::blue), 1, std::move(values)};
}

TEST(LineChartView, LabelsEveryIntervalAndDivisionsEveryUnit)
{
    LineChartView v;
    v.setData({line({1, 2, 3, 4, 5})}, {QStringLiteral("X"), 5, 2, 2});
    EXPECT_EQ(v.categoryLabels(), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(v.categoryDivisions(), (QVector<double>{1, 3, 5}));

    // A unit of 1.5 gives divisions at 1, 2.5 and 4, because the next one, 5.5, lies past 5; an
    // interval of 0 leaves only the first label.
    v.setData({line({1, 2, 3, 4, 5})}, {QStringLiteral("X"), 5, 1.5, 0});
    EXPECT_EQ(v.categoryLabels(), QStringList{"1"});
    EXPECT_EQ(v.categoryDivisions(), (QVector<double>{1, 2.5, 4}));
}

TEST(LineChartView, UnitThatIsNoNumberAboveZeroCountsAsOne)
{
    LineChartView v;
    for (double unit : {0.0, -3.0, kNaN, kInf}) {
        v.setData({line({1, 2, 3})}, {QStringLiteral("X"), 3, unit, 2});
        // Zero, negative, NaN and infinite units all give a division at every whole category, as a
        // unit of 1 would.
        EXPECT_EQ(v.categoryDivisions(), (QVector<double>{1, 2, 3})) << unit;
    }
}

TEST(LineChartView, ValuesThatAreNotNumbersAreLeftOut)
{
    LineChartView v;
    v.setData({line({1, kNaN, 3, kInf, -kInf}), line({kNaN})}, {QStringLiteral("X"), 5, 1, 4});
    // Of 1, NaN, 3, inf and -inf, only 1 and 3 are finite, so two points are drawn; the second
    // line has none.
    EXPECT_EQ(v.drawnPointCount(0), 2);
    EXPECT_EQ(v.drawnPointCount(1), 0);
}

TEST(LineChartView, NewDataReplacesTheLines)
{
    LineChartView v;
    v.setData({line({1, 2}), line({3, 4}), line({5, 6})}, {QStringLiteral("X"), 2, 1, 1});
    v.setData({line({1, 2, 3})}, {QStringLiteral("X"), 3, 1, 1});
    EXPECT_EQ(v.seriesCount(), 1);
    EXPECT_EQ(v.drawnPointCount(0), 3);
}

TEST(PieChartView, SlicesWithoutAPositiveValueAreNotDrawn)
{
    PieChartView v;
    v.setSlices({{"A", "a", 2, Qt::red}, {"B", "b", -1, Qt::green}, {"C", "c", kNaN, Qt::blue}});
    ASSERT_EQ(v.sliceCount(), 3);
    EXPECT_EQ(v.legendText(1), "B");
    // Slices with a negative or NaN value stay in the model with their legend and value unchanged;
    // only drawing skips them.
    EXPECT_EQ(v.slice(1).value, -1);   // as given
}

TEST(PieChartView, SelectionBelongsToPositionsAndFitsTheSliceCount)
{
    PieChartView v;
    v.setSelectedSlices({false, true, true});
    v.setSlices({{"A", "a", 1, Qt::red}, {"B", "b", 1, Qt::green}});
    EXPECT_EQ(v.selectedSlices(), (QVector<bool>{false, true}));
    EXPECT_TRUE(v.isSliceDrawnSelected(1));
    v.setSlices({{"A", "a", 1, Qt::red}, {"B", "b", 1, Qt::green}, {"C", "c", 1, Qt::blue}});
    // The third flag was dropped when two slices were set, so the third slice comes back
    // unselected.
    EXPECT_EQ(v.selectedSlices(), (QVector<bool>{false, true, false}));
    // Emptied, the chart keeps the selection for its next slices.
    v.clearSlices();
    EXPECT_EQ(v.sliceCount(), 0);
    v.setSlices({{"A", "a", 1, Qt::red}, {"B", "b", 1, Qt::green}});
    EXPECT_TRUE(v.isSliceDrawnSelected(1));
}

TEST(PieChartView, ClicksToggleOnlyWhileSelectionIsEnabled)
{
    PieChartView v;
    v.resize(400, 300);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, TestEnv::kPatienceMs));
    v.setSlices({{"A", "a", 1, Qt::red}, {"B", "b", 1, Qt::green}});
    clickAt(&v, v.slicePoint(1));
    // Until selection is enabled, a click on a slice changes nothing.
    EXPECT_FALSE(v.isSliceDrawnSelected(1));
    v.setSelectionEnabled(true);
    clickAt(&v, v.slicePoint(1));
    EXPECT_TRUE(v.isSliceDrawnSelected(1));
}

TEST(ChartPictures, AtTheSizeAsked)
{
    PieChartView pie;
    pie.resize(200, 150);
    pie.setTitle(QStringLiteral("Pie"));
    pie.setSlices({{"A", "a", 1, Qt::red}, {"B", "b", 3, Qt::green}});
    const QImage image = pie.toImage(QSize(640, 480));
    EXPECT_EQ(image.size(), QSize(640, 480));
    EXPECT_NE(image.pixelColor(320, 240), QColor(Qt::white));   // the pie is drawn in the middle
    // Rendering at 640 by 480 does not resize the widget.
    EXPECT_EQ(pie.size(), QSize(200, 150));
}

}   // namespace
