// Calculate in the real loan window: the payment, the result labels, the
// schedule list of 360 payments with its year rows, both charts and the
// loan analysis on the tape, then one redraw of the window with the
// schedule page or the line chart page in front (target: under 100 ms).

#include "LoanControls.h"
#include "app/App.h"
#include "controls/ZQ_TabButton.h"
#include "datefield/DatePicker.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

void BM_LoanWindowCalculate(benchmark::State& state)
{
    // A stored profile, which the window loads as it opens; that switches
    // the inputs on, and each Calculate keeps the loan in it, as the user's
    // does.
    qint64 id = 0;
    if (!LoanStore(App::instance().DB).add(QStringLiteral("Bench"), id)) {
        state.SkipWithError("the profile could not be stored");
        return;
    }
    Window_Loans& w = Window_Loans::instance();
    LoanControls::find<QTimer>(&w, "Timer_Main")->stop();
    LoanControls::find<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(200000, false));
    LoanControls::find<QLineEdit>(&w, "TextField_AnnInterest")->setText(LoanControls::shown(6, true));
    LoanControls::find<QLineEdit>(&w, "TextField_Duration")->setText(QStringLiteral("360"));
    LoanControls::find<QLineEdit>(&w, "TextField_HomePropTax")->setText(LoanControls::shown(3000, false));
    LoanControls::find<QLineEdit>(&w, "TextField_HomeInsurance")->setText(LoanControls::shown(1200, false));
    LoanControls::find<QLineEdit>(&w, "TextField_HomePMI")->setText(LoanControls::shown(600, false));
    LoanControls::find<DatePicker>(&w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
    LoanControls::tab(&w, int(state.range(0)))->ProcessClick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        LoanControls::find<QPushButton>(&w, "PushButton_Calculate")->click();
        w.repaint();
    }
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// The schedule page (4) and the line chart page (6) in front.
BENCHMARK(BM_LoanWindowCalculate)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}   // namespace
