/*
 * Puts a PieChartView edge to edge in the widget, with slice selection on, legend at the right,
 * slices starting at 40 degrees and the first slice pulled out at the start. display() sets the
 * text colour for the theme, logs the shares, and makes each share a slice labelled by pieLabel.
 */
#include "loans/calc/LoanPieChart.h"

#include "controls/charts/PieChartView.h"
#include "loans/calc/LoanChartLog.h"

#include <QVBoxLayout>

LoanPieChart::LoanPieChart(QWidget* parent) : QWidget(parent), mView(new PieChartView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    mView->setSelectionEnabled(true);
    mView->setLegendAlignment(Qt::AlignRight);
    mView->setTitle(QStringLiteral("Payment Breakdown"));
    // Only the first position starts pulled out.
    mView->setSelectedSlices({true});
    mView->setStartAngle(40);
}

void LoanPieChart::display(const std::vector<LoanCalc::PieShare>& shares, bool dark)
{
    const QColor text = QColor::fromRgb(dark ? 0xFFFFFFu : 0x000000u);
    mView->setLabelColour(text);
    mView->setLegendTextColour(text);
    qCDebug(lcLoanCharts).noquote() << LoanCalc::pieLogLine(shares);
    QVector<PieSliceData> slices;
    slices.reserve(qsizetype(shares.size()));
    for (const LoanCalc::PieShare& s : shares)
        slices.append({s.title, LoanCalc::pieLabel(s.share), s.share, QColor(s.colour)});
    mView->setSlices(slices);
}

void LoanPieChart::clear() { mView->clearSlices(); }
