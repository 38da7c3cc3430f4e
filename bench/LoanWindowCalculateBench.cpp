// Calculate in the real loan window: the payment, the result labels, the
// schedule list of 360 payments with its year rows, both charts and the
// loan analysis on the tape, then one redraw of the window with the
// schedule page or the line chart page in front (target: under 100 ms).

#include "app/App.h"
#include "controls/ZQ_TabButton.h"
#include "datefield/DatePicker.h"
#include "loans/Window_Loans.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

void BM_LoanWindowCalculate(benchmark::State& state)
{
    Window_Loans& w = Window_Loans::instance();
    w.Timer_Main->stop();
    w.LoanEnabled(true);
    w.TextField_AmtFinanced->setText(w.ZQ_Format(200000, false));
    w.TextField_AnnInterest->setText(w.ZQ_Format(6, true));
    w.TextField_Duration->setText(QStringLiteral("360"));
    w.TextField_HomePropTax->setText(w.ZQ_Format(3000, false));
    w.TextField_HomeInsurance->setText(w.ZQ_Format(1200, false));
    w.TextField_HomePMI->setText(w.ZQ_Format(600, false));
    w.DatePicker1->setDateValue(Date(2024, 3, 1));
    w.tabButton(int(state.range(0)))->ProcessClick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.PushButton_Calculate->click();
        w.repaint();
    }
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// The schedule page (4) and the line chart page (6) in front.
BENCHMARK(BM_LoanWindowCalculate)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}   // namespace
