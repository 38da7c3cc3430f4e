// The loan's pie and line charts on a plain test window.

#include "LoanTestInputs.h"
#include "Screenshot.h"
#include "TestEnv.h"
#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace LoanCalc;

namespace {

// A click where the user would make it: through the window, so it reaches
// the control under the pointer.
void clickAt(QWidget* widget, const QPoint& pos)
{
    // Maps pos into the top-level window's coordinates and clicks the window's QWindow, so Qt
    // delivers it to whichever child lies under the point; the window must be shown for
    // windowHandle() to exist.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), pos));
}

using LoanTest::loan;

// Each test gets a fresh window holding both charts; Qt parenting makes the window own them, so
// resetting window deletes the charts too.
class LoanCharts : public ::testing::Test {
protected:
    // The window is shown and exposed before any test, since clicks and hovers travel through its
    // window handle and chart geometry depends on the laid-out sizes.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        // The sizes the loan window gives its two charts.
        window->resize(736, 224);
        pie = new LoanPieChart(window.get());
        pie->setGeometry(5, 5, 356, 214);
        line = new LoanLineChart(window.get());
        line->setGeometry(371, 5, 360, 199);
        window->show();
        // An ASSERT in SetUp stops the test if the window is not exposed within
        // TestEnv::kPatienceMs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), TestEnv::kPatienceMs));
    }

    // Feeds both charts from one calculation with the same dark flag; calculated() throws if
    // calculate() gives no result, so only loans with a result may be passed.
    void showLoan(const LoanInputs& in, bool dark = false)
    {
        const LoanResult r = LoanTest::calculated(in);
        pie->display(pieBreakdown(r.financed.amount, r.financeCharges, r.paymentsMade, r.f, in.propertyTax,
                                  in.homeInsurance, in.pmi),
                     dark);
        line->display(r, dark);
        // Lets pending layout and paint events run so the views reflect the new data before
        // anything is checked.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    LoanPieChart* pie = nullptr;
    LoanLineChart* line = nullptr;
};

TEST_F(LoanCharts, PieSharesColoursAndLabels)
{
    // Principal 120,000 and interest 60,000 with no tax, insurance or PMI give two slices; each
    // label is its share of 180,000: 66.7% and 33.3%.
    pie->display(pieBreakdown(120000, 60000, 180, 12, 0, 0, 0), false);
    PieChartView* v = pie->view();
    ASSERT_EQ(v->sliceCount(), 2);
    EXPECT_EQ(v->slice(0).label, "66.7%");
    EXPECT_EQ(v->slice(1).label, "33.3%");
    EXPECT_EQ(v->slice(0).colour, QColor(0x0885C2));
    EXPECT_EQ(v->slice(1).colour, QColor(0xFBB132));
    EXPECT_EQ(v->legendText(0), "Principal");
    EXPECT_EQ(v->legendText(1), "Interest");
    EXPECT_EQ(v->labelColour(), QColor(Qt::black));
    EXPECT_EQ(v->legendTextColour(), QColor(Qt::black));
}

// The first slice is drawn selected after display; clicking slice 0 then slice 2 deselects 0 and
// selects 2, so a click toggles one slice.
TEST_F(LoanCharts, PieFirstSliceStartsSelectedAndAClickTogglesASlice)
{
    pie->display(pieBreakdown(120000, 60000, 180, 12, 2000, 0, 0), false);
    PieChartView* v = pie->view();
    EXPECT_TRUE(v->isSliceDrawnSelected(0));
    EXPECT_FALSE(v->isSliceDrawnSelected(2));

    clickAt(v, v->slicePoint(0));
    clickAt(v, v->slicePoint(2));
    EXPECT_FALSE(v->isSliceDrawnSelected(0));
    EXPECT_TRUE(v->isSliceDrawnSelected(2));

    // The choice stays with the slice position across calculations ...
    pie->display(pieBreakdown(100000, 40000, 120, 12, 0, 900, 0), false);
    // Insurance in place of property tax still gives a third slice, so the selection kept by
    // position survives.
    EXPECT_FALSE(v->isSliceDrawnSelected(0));
    EXPECT_TRUE(v->isSliceDrawnSelected(2));
    // ... and a position that goes away comes back unselected.
    pie->display(pieBreakdown(100000, 40000, 120, 12, 0, 0, 0), false);
    // The breakdown with no home cost has only two slices, dropping position 2; when the third
    // slice returns it starts unselected.
    pie->display(pieBreakdown(100000, 40000, 120, 12, 0, 900, 0), false);
    EXPECT_FALSE(v->isSliceDrawnSelected(2));
}

TEST_F(LoanCharts, DarkAppearanceMakesLabelsAndLegendsWhite)
{
    showLoan(LoanTest::referenceLoan(), true);
    EXPECT_EQ(pie->view()->labelColour(), QColor(Qt::white));
    EXPECT_EQ(pie->view()->legendTextColour(), QColor(Qt::white));
    EXPECT_EQ(line->view()->axisLineColour(), QColor(Qt::white));
    EXPECT_EQ(line->view()->valueLabelColour(), QColor(Qt::white));
    EXPECT_EQ(line->view()->legendTextColour(), QColor(Qt::white));
    // Showing the same loan without the flag turns colours back to black, so the appearance is
    // applied on each display, not kept.
    showLoan(LoanTest::referenceLoan(), false);
    EXPECT_EQ(line->view()->axisLineColour(), QColor(Qt::black));
    EXPECT_EQ(pie->view()->labelColour(), QColor(Qt::black));
}

// Twelve monthly payments per major unit put divisions at payments 1 and 13; a label interval of
// 23 (24 payments less one) labels only payments 1 and 24.
TEST_F(LoanCharts, LineChartOfTwoYearsMonthly)
{
    showLoan(loan(24000, 6, 24, Months, Monthly));
    LineChartView* v = line->view();
    ASSERT_EQ(v->seriesCount(), 3);
    const char* titles[] = {"Principal", "Interest", "Balance"};
    const unsigned colours[] = {0x0885C2, 0xFBB132, 0x00CD7A};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(v->series(s).title, titles[s]);
        EXPECT_EQ(v->series(s).colour, QColor(colours[s]));
        EXPECT_EQ(v->series(s).width, 1);
        EXPECT_EQ(v->drawnPointCount(s), 24);
    }
    EXPECT_EQ(v->categoryAxis().title, "Payment Number");
    EXPECT_DOUBLE_EQ(v->categoryAxis().majorUnit, 12);
    EXPECT_EQ(v->categoryAxis().labelInterval, 23);
    EXPECT_EQ(v->categoryDivisions(), (QVector<double>{1, 13}));
    EXPECT_EQ(v->categoryLabels(), (QStringList{"1", "24"}));
    EXPECT_EQ(v->valueAxisTitle(), "Amount");
    // Values carry a "k" suffix, consistent with the hover text below dividing the balance by
    // 1,000.
    EXPECT_EQ(v->valueLabelFormat(), "%gk");
}

TEST_F(LoanCharts, LineChartOfThirtyYearsBiWeekly)
{
    showLoan(loan(200000, 6, 30, Years, BiWeekly));
    LineChartView* v = line->view();
    // Twenty-six bi-weekly payments per year: 30 years give 780 payments, 30 divisions, the second
    // at 1 + 26 = 27.
    EXPECT_DOUBLE_EQ(v->categoryAxis().majorUnit, 26);
    EXPECT_EQ(v->categoryLabels(), (QStringList{"1", "780"}));
    const QVector<double> divisions = v->categoryDivisions();
    EXPECT_EQ(divisions.size(), 30);   // one at the start of each year
    EXPECT_DOUBLE_EQ(divisions[1], 27);
}

TEST_F(LoanCharts, LineChartOfALoanRepaidEarlyEndsAtItsLastPayment)
{
    // 10,000 at 5 % over 5,200 months is repaid at payment 2,269.
    showLoan(loan(10000, 5, 5200, Months, Monthly));
    LineChartView* v = line->view();
    // Points follow the payments actually made, not the 5,200 months asked for, while the major
    // unit stays at twelve.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(v->drawnPointCount(s), 2269);
    EXPECT_DOUBLE_EQ(v->categoryAxis().majorUnit, 12);
    EXPECT_EQ(v->categoryLabels(), (QStringList{"1", "2269"}));
}

TEST_F(LoanCharts, HoverWritesThePointAndLeavingSidewaysTheHint)
{
    showLoan(loan(24000, 6, 24, Months, Monthly));
    QSignalSpy status(line, &LoanLineChart::statusTextChanged);
    LineChartView* v = line->view();
    // Series 2 is Balance and index 5 is shown as payment #6, so point indexes count from zero and
    // payment numbers from one.
    QTest::mouseMove(v, v->pointPosition(2, 5));
    ASSERT_EQ(status.count(), 1);
    const QString expected = lineStatusText(
        5, "Balance",
        float(LoanTest::calculated(loan(24000, 6, 24, Months, Monthly)).schedule.payments[5].balance.nearestDouble() /
              1000));
    EXPECT_EQ(status.takeFirst().at(0).toString(), expected);
    EXPECT_TRUE(expected.startsWith("Payment #6 - Balance: $"));

    // One pixel off lands on the same point, and the chart emits only when the text changes.
    QTest::mouseMove(v, v->pointPosition(2, 5) + QPoint(0, 1));   // the same point: nothing new
    EXPECT_EQ(status.count(), 0);

    // Leaving the plot sideways writes the hint rather than clearing the text.
    QTest::mouseMove(v, QPoint(1, v->pointPosition(2, 5).y()));   // left of the plot
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.takeFirst().at(0).toString(), lineChartHint());
}

TEST_F(LoanCharts, ValuesThatAreNotNumbersNeverReachTheCharts)
{
    // A rate below -1,200 % a year gives no real rate per period: the loan
    // has no result, so there is nothing to give the charts, and what they
    // show stays as it was.
    showLoan(loan(24000, 6, 24, Months, Monthly));
    const LoanInputs in = loan(1000, -2000, 12, Months, BiWeekly);
    // The rate passes refusal, yet calculate() gives no result, so showLoan is not called with it;
    // the charts keep the earlier 24-payment values, all finite.
    ASSERT_EQ(refusal(1000, in), Refusal::None);
    EXPECT_FALSE(calculate(in).has_value());
    LineChartView* v = line->view();
    for (int s = 0; s < 3; ++s) {
        const std::vector<double>& values = v->series(s).values;
        EXPECT_EQ(values.size(), 24u);
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); }));
    }
    for (int i = 0; i < pie->view()->sliceCount(); ++i)
        EXPECT_TRUE(std::isfinite(pie->view()->slice(i).value));
}

TEST_F(LoanCharts, OnePaymentLabelsOnlyTheFirst)
{
    showLoan(loan(1000, 6, 1, Months, Monthly));
    // With one payment the interval is 0 and only payment 1 is labelled.
    EXPECT_EQ(line->view()->categoryAxis().labelInterval, 0);
    EXPECT_EQ(line->view()->categoryLabels(), QStringList{"1"});
}

TEST_F(LoanCharts, Screenshot)
{
    // Amount 0 with price 250,000 and down 50,000: the financed amount comes from price less down,
    // as the tape rows show.
    LoanInputs in = loan(0, 6, 30, Years, Monthly);
    in.homePrice = 250000;
    in.homeDown = 50000;
    in.propertyTax = 3000;
    in.homeInsurance = 1200;
    in.pmi = 600;
    showLoan(in);
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(WindowTestKit::screenshot(shot, QStringLiteral("loan_charts")).isEmpty());

    // toImage renders at the size asked for, which the check after the pie print confirms leaves
    // the view's own size unchanged.
    const QImage printed = line->view()->toImage(QSize(600, 300));
    EXPECT_EQ(printed.size(), QSize(600, 300));
    EXPECT_FALSE(WindowTestKit::screenshot(printed, QStringLiteral("loan_line_chart_print")).isEmpty());
    const QImage piePrinted = pie->view()->toImage(QSize(400, 300));
    EXPECT_FALSE(WindowTestKit::screenshot(piePrinted, QStringLiteral("loan_pie_chart_print")).isEmpty());
    EXPECT_EQ(line->view()->size(), line->size());   // the view itself is left as it was

    QPalette dark = window->palette();
    dark.setColor(QPalette::Window, QColor(0x323232));
    dark.setColor(QPalette::WindowText, QColor(0xDCDCDC));
    window->setPalette(dark);
    // Auto-fill paints the dark palette behind the white labels that the dark flag gives the
    // charts.
    window->setAutoFillBackground(true);
    showLoan(in, true);
    EXPECT_FALSE(WindowTestKit::screenshot(window.get(), QStringLiteral("loan_charts_dark")).isEmpty());
}

}   // namespace
