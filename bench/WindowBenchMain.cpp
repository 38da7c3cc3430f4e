// main() of the benchmarks that drive the real main window: a private home
// folder, the application, a scripted dialog service and the main window's
// starting point (a fresh database, a manual clock and keyboard).

#include "MainWindowTestEnv.h"
#include "PrivateHome.h"
#include "platform/AbacorApplication.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    benchmark::Initialize(&argc, argv);
    AbacorApplication app(argc, argv);
    ScriptedDialogService::installNew();
    MainWindowTestEnv::reset();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MainWindowTestEnv::tearDown();
    return 0;
}
