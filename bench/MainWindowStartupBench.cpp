// Start-up of the main window: from nothing to a shown, painted window with
// every setting restored (target: under 150 ms offscreen).  Each iteration
// closes and destroys the window, so the next one builds it afresh.

#include "MainWindowTestEnv.h"
#include "app/App.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QPixmap>

namespace {

void BM_MainWindowStartup(benchmark::State& state)
{
    App& app = App::instance();
    // The daily update check has run today (it is bounded by the network).
    app.SetPrefs(QStringLiteral("UpdateLastChecked"), Clock::instance().now().date().toString(Qt::ISODate));
    app.SetPrefs(QStringLiteral("ShowTape"), state.range(0) ? QStringLiteral("True") : QStringLiteral("False"));
    for (auto _ : state) {
        Window_Main& w = Window_Main::instance();
        const QPixmap painted = w.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        state.PauseTiming();
        MainWindowTestEnv::closeMainWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}   // namespace
