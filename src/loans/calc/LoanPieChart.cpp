#include "loans/calc/LoanPieChart.h"

#include "controls/charts/PieChartView.h"
#include "loans/calc/LoanChartLog.h"

#include <QVBoxLayout>

LoanPieChart::LoanPieChart(QWidget* parent) : QWidget(parent), m_view(new PieChartView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setSelectionEnabled(true);
    m_view->setLegendAlignment(Qt::AlignRight);
    m_view->setTitle(QStringLiteral("Payment Breakdown"));
    m_view->setSelectedSlices({true});
    m_view->setStartAngle(40);
}

void LoanPieChart::display(const std::vector<LoanCalc::PieShare>& shares, bool dark)
{
    const QColor text = QColor::fromRgb(dark ? 0xFFFFFFu : 0x000000u);
    m_view->setLabelColour(text);
    m_view->setLegendTextColour(text);
    qCDebug(lcLoanCharts).noquote() << LoanCalc::pieLogLine(shares);
    QVector<PieSliceData> slices;
    slices.reserve(qsizetype(shares.size()));
    for (const LoanCalc::PieShare& s : shares)
        slices.append({s.title, LoanCalc::pieLabel(s.share), s.share, QColor(s.colour)});
    m_view->setSlices(slices);
}
