// Start-up of the main window: from nothing to a shown, painted window with
// every setting restored (target: under 150 ms offscreen).  Each iteration
// closes and destroys the window, so the next one builds it afresh.

#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "platform/ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void closeMain()
{
    if (Window_Main* w = Window_Main::existing())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
        closeMain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    benchmark::Initialize(&argc, argv);
    AbacorApplication app(argc, argv);
    ScriptedDialogService::installNew();
    ManualKeyboardState::installNew();
    App& abacor = App::instance();
    abacor.loadLocaleSymbols();
    abacor.setGlyphs();
    QDir().mkpath(QFileInfo(App::defaultDatabasePath()).absolutePath());
    if (!abacor.openDatabase(App::defaultDatabasePath(), false))
        return 2;
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeMain();
    return 0;
}
