// Start-up of the real program beside a bare Qt Widgets window, each run as
// a child process with update checks off: the time from the start to the
// shown window, and a second later, once it has settled, the resident
// memory and the shared libraries mapped (the HTTP and TLS ones counted
// apart).  Targets: no HTTP
// or TLS library mapped, and resident memory within 1.6 times the bare
// window's.  The row "abacor" starts a bare window beside the program in
// every iteration and gives its figures (bare_ms, bare_RSS_MB) and the
// ratio of the two memories (RSS_x_bare).
//
// The programs run on the platform QT_QPA_PLATFORM names (scripts/bench:
// offscreen; QT_QPA_PLATFORM=xcb with a DISPLAY measures under X, where
// both windows also map the X client libraries).  ABACOR_STARTUP_PROGRAM
// names another build's program to run in place of this build's, to set
// the figures of two builds side by side.

#include "PrivateHome.h"
#include "StartedProgram.h"
#include "TestEnv.h"
#include "app/App.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

namespace {

constexpr unsigned long kSettleMs = 1000;

QString program()
{
    const QString other = qEnvironmentVariable("ABACOR_STARTUP_PROGRAM");
    return other.isEmpty() ? QStringLiteral(ABACOR_PROGRAM) : other;
}

struct Figures {
    double ms = 0;
    double megabytes = 0;
    double libraries = 0;
    double httpLibraries = 0;
};

// One start to the window; false (the benchmark fails with the reason) when
// it did not come up.
bool startOnce(benchmark::State& state, const QString& file, const QString& prefsPath, Figures& figures)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    StartedProgram started(file, env);
    if (!started.waitForWindow(prefsPath, 30000)) {
        state.SkipWithError(qPrintable(file + QStringLiteral(": ") + started.why()));
        return false;
    }
    figures.ms = started.msToWindow();
    // Memory once the window has been painted and the program waits for
    // the user, as both programs stand then.
    QThread::msleep(kSettleMs);
    const QStringList libraries = started.mappedLibraries();
    figures.megabytes = started.residentMegabytes();
    figures.libraries = double(libraries.size());
    figures.httpLibraries = double(StartedProgram::httpLibraries(libraries).size());
    return true;
}

void BM_ProgramStartup(benchmark::State& state)
{
    const bool abacor = state.range(0) == 1;
    const QString file = abacor ? program() : QStringLiteral(ABACOR_BARE_WINDOW);
    const QString prefs = abacor ? App::defaultDatabasePath() : QString();
    Figures sum;
    Figures bareSum;
    // One start first, so that every measured one finds the files cached.
    Figures figures;
    if (!startOnce(state, file, prefs, figures))
        return;
    for (auto _ : state) {
        if (abacor) {
            Figures bare;
            if (!startOnce(state, QStringLiteral(ABACOR_BARE_WINDOW), QString(), bare))
                return;
            bareSum.ms += bare.ms;
            bareSum.megabytes += bare.megabytes;
        }
        if (!startOnce(state, file, prefs, figures))
            return;
        state.SetIterationTime(figures.ms / 1000);
        sum.megabytes += figures.megabytes;
        sum.libraries += figures.libraries;
        sum.httpLibraries += figures.httpLibraries;
    }
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["RSS_MB"] = average(sum.megabytes);
    state.counters["libraries"] = average(sum.libraries);
    state.counters["http_tls_libraries"] = average(sum.httpLibraries);
    if (abacor && bareSum.megabytes > 0) {
        state.counters["bare_ms"] = average(bareSum.ms);
        state.counters["bare_RSS_MB"] = average(bareSum.megabytes);
        state.counters["RSS_x_bare"] = sum.megabytes / bareSum.megabytes;
    }
    state.SetLabel(abacor ? "abacor" : "bare window");
}
BENCHMARK(BM_ProgramStartup)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    // The program starts on a fresh database with update checks off.
    TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    App::instance().DB.close();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
