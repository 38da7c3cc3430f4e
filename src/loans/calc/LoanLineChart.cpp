/*
 * Puts a LineChartView edge to edge in the widget, fills it from a loan result's schedule, and
 * turns the view's nearest-point signals into status texts. display() sets all three series and
 * the axis in one setData call; clear() sets no series and an axis of no categories.
 */
#include "loans/calc/LoanLineChart.h"

#include "controls/charts/LineChartView.h"
#include "loans/calc/LoanChartData.h"
#include "loans/calc/LoanChartLog.h"

#include <QVBoxLayout>

LoanLineChart::LoanLineChart(QWidget* parent) : QWidget(parent), mView(new LineChartView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    mView->setLegendAlignment(Qt::AlignRight);
    mView->setTitle(QStringLiteral("Amortization Chart"));
    mView->setValueAxis(QStringLiteral("Amount"), QStringLiteral("k"));

    // The series title comes from the view by index, and the value is narrowed to float as
    // lineStatusText expects the chart's single-precision value.
    connect(mView, &LineChartView::closestPointChanged, this, [this](int series, qint64 index, double value) {
        qCDebug(lcLoanCharts) << "ClosestDataPointChanged";
        emit statusTextChanged(LoanCalc::lineStatusText(index, mView->series(series).title, float(value)));
    });
    connect(mView, &LineChartView::closestPointCleared, this, [this] {
        qCDebug(lcLoanCharts) << "ClosestDataPointChanged";
        emit statusTextChanged(LoanCalc::lineChartHint());
    });
}

void LoanLineChart::display(const LoanCalc::LoanResult& result, bool dark)
{
    const LoanCalc::LineChartData data = LoanCalc::lineChartData(result.schedule);
    // Divisions by the term's payments a month or a year; labels at the
    // first and the last payment made.
    LoanCalc::LineAxis axis = LoanCalc::lineAxis(result.n, result.duration);
    // lineAxis gives n - 1; a loan repaid after 300 of 360 payments needs 299, so the last label
    // falls on its last point rather than past the end.
    axis.labelInterval = result.paymentsMade - 1;
    const QColor colours[] = {QColor(LoanCalc::kLineColours[0]), QColor(LoanCalc::kLineColours[1]),
                              QColor(LoanCalc::kLineColours[2])};
    const QVector<LineSeriesData> series{
        {QStringLiteral("Principal"), colours[0], 1, data.principal},
        {QStringLiteral("Interest"), colours[1], 1, data.interest},
        {QStringLiteral("Balance"), colours[2], 1, data.balance},
    };
    // One colour serves the axis lines, the value labels and the legend text.
    const QColor text = QColor::fromRgb(dark ? 0xFFFFFFu : 0x000000u);
    mView->setAxisLineColour(text);
    mView->setValueLabelColour(text);
    mView->setLegendTextColour(text);
    // The category count is the payments made, not the term's n, so the axis ends where the
    // schedule does.
    mView->setData(series, {QStringLiteral("Payment Number"), result.paymentsMade, axis.majorUnit, axis.labelInterval});
}

// Zero categories with a unit and interval of 1 leave an empty chart.
void LoanLineChart::clear() { mView->setData({}, {QStringLiteral("Payment Number"), 0, 1, 1}); }
