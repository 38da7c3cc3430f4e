// Calculate of a 360-payment loan: the payment, the schedule, the list rows
// and both charts filled (target: the whole under 100 ms).  The same for
// the longest loan, 5,200 weekly payments, for comparison.

#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>

namespace {

LoanCalc::LoanInputs homeLoan(int years = 30, int frequency = LoanCalc::Monthly)
{
    LoanCalc::LoanInputs in;
    in.annualRate = 6;
    in.duration = years;
    in.durationIndex = LoanCalc::Years;
    in.frequencyIndex = frequency;
    in.firstPayment = QDate(2024, 3, 1);
    in.homePrice = 250000;
    in.homeDown = 49999;
    in.propertyTax = 3000;
    in.homeInsurance = 1200;
    in.pmi = 600;
    return in;
}

void BM_CalculateLoanMaths(benchmark::State& state)
{
    const LoanCalc::LoanInputs in = homeLoan();
    const NumberSymbols symbols;
    for (auto _ : state) {
        const LoanCalc::LoanResult r = *LoanCalc::calculate(in);
        benchmark::DoNotOptimize(LoanCalc::resultTexts(r, symbols));
        benchmark::DoNotOptimize(LoanCalc::scheduleRows(r.schedule, symbols));
    }
}
BENCHMARK(BM_CalculateLoanMaths)->Unit(benchmark::kMillisecond);

// The longest loan whose first interest is exactly half a cent (200,001 at
// 0.5 % a period is 1,000.005): its figures are worked out again, far
// narrower, until the half cent is told from its neighbours.
void BM_CalculateLoanMathsHalfCent5200(benchmark::State& state)
{
    LoanCalc::LoanInputs in = homeLoan(100, LoanCalc::Weekly);
    in.homeDown = 49999;
    in.compoundedIndex = 1;   // weekly, as paid
    in.annualRate = 26;       // 0.5 % a week
    const NumberSymbols symbols;
    for (auto _ : state) {
        const LoanCalc::LoanResult r = *LoanCalc::calculate(in);
        benchmark::DoNotOptimize(LoanCalc::scheduleRows(r.schedule, symbols));
    }
}
BENCHMARK(BM_CalculateLoanMathsHalfCent5200)->Unit(benchmark::kMillisecond);

void calculateAndFillBothCharts(benchmark::State& state, const LoanCalc::LoanInputs& in)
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

    const NumberSymbols symbols;
    for (auto _ : state) {
        const LoanCalc::LoanResult r = *LoanCalc::calculate(in);
        benchmark::DoNotOptimize(LoanCalc::resultTexts(r, symbols));
        benchmark::DoNotOptimize(LoanCalc::scheduleRows(r.schedule, symbols));
        pie->display(LoanCalc::pieBreakdown(r.financed.amount, r.financeCharges, r.paymentsMade, r.f, in.propertyTax,
                                            in.homeInsurance, in.pmi),
                     false);
        line->display(r, false);
        window.repaint();   // the one redraw a calculation costs
    }
}

void BM_CalculateAndFillBothCharts(benchmark::State& state) { calculateAndFillBothCharts(state, homeLoan()); }
BENCHMARK(BM_CalculateAndFillBothCharts)->Unit(benchmark::kMillisecond);

void BM_CalculateAndFillBothCharts5200(benchmark::State& state)
{
    calculateAndFillBothCharts(state, homeLoan(100, LoanCalc::Weekly));
}
BENCHMARK(BM_CalculateAndFillBothCharts5200)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
