// Calculate of a 360-payment loan: the payment, the schedule, the list rows
// and both charts filled (target: the whole under 100 ms).

#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>

namespace {

LoanCalc::LoanInputs homeLoan()
{
    LoanCalc::LoanInputs in;
    in.annualRate = 6;
    in.duration = 30;
    in.durationIndex = LoanCalc::Years;
    in.frequencyIndex = LoanCalc::Monthly;
    in.firstPayment = QDate(2024, 3, 1);
    in.homePrice = 250000;
    in.homeDown = 50000;
    in.propertyTax = 3000;
    in.homeInsurance = 1200;
    in.pmi = 600;
    return in;
}

void BM_CalculateLoanMaths(benchmark::State& state)
{
    const LoanCalc::LoanInputs in = homeLoan();
    const LoanSymbols symbols;
    for (auto _ : state) {
        const LoanCalc::LoanResult r = LoanCalc::calculate(in);
        benchmark::DoNotOptimize(LoanCalc::resultTexts(r, symbols));
        benchmark::DoNotOptimize(LoanCalc::scheduleRows(r.schedule, symbols));
    }
}
BENCHMARK(BM_CalculateLoanMaths)->Unit(benchmark::kMillisecond);

void BM_CalculateAndFillBothCharts(benchmark::State& state)
{
    QWidget window;
    window.resize(1000, 400);
    auto* layout = new QHBoxLayout(&window);
    auto* pie = new LoanPieChart;
    auto* line = new LoanLineChart;
    layout->addWidget(pie);
    layout->addWidget(line);
    window.show();
    QCoreApplication::processEvents();

    const LoanCalc::LoanInputs in = homeLoan();
    const LoanSymbols symbols;
    for (auto _ : state) {
        const LoanCalc::LoanResult r = LoanCalc::calculate(in);
        benchmark::DoNotOptimize(LoanCalc::resultTexts(r, symbols));
        benchmark::DoNotOptimize(LoanCalc::scheduleRows(r.schedule, symbols));
        pie->display(LoanCalc::pieBreakdown(r.financed.amount, r.financeCharges, r.duration, in.propertyTax,
                                            in.homeInsurance, in.pmi),
                     false);
        line->display(r, false);
        window.repaint();   // the one redraw a calculation costs
    }
}
BENCHMARK(BM_CalculateAndFillBothCharts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
