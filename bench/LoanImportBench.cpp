// Importing 10,000 loan profiles through the loan window's import (the file
// dialog answered by script, the closing notice closed), then opening the
// loan window on them: the list filled and the first profile loaded and
// calculated.  And refusing a named pipe or a huge file chosen for import.

#include "LoanControls.h"
#include "RefusedFiles.h"
#include "app/App.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanCsv.h"
#include "loans/profiles/LoanExchange.h"
#include "loans/profiles/LoanStore.h"
#include "platform/DialogService.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString writeTenThousandProfiles(const QTemporaryDir& dir)
{
    QList<LoanProfile> profiles;
    profiles.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        LoanProfile p;
        p.name = QStringLiteral("Loan %1, \"%2\"").arg(i, 5, 10, QLatin1Char('0')).arg(i % 7);
        p.amountFinanced = 1000 + i * 12.5;
        p.interestRate = 3 + (i % 40) * 0.125;
        p.duration = 12 + i % 348;
        p.frequency = 3;
        p.compounded = 2;
        p.firstPaymentDate = QStringLiteral("3/1/24");
        p.homePrice = i % 3 ? 0 : 250000;
        profiles << p;
    }
    const QString path = dir.filePath(QStringLiteral("loans.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(LoanCsv::encode(profiles));
    return path;
}

ScriptedDialogService& dialogs() { return static_cast<ScriptedDialogService&>(DialogService::instance()); }

void BM_ImportTenThousandProfilesAndOpenTheLoanWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeTenThousandProfiles(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    LoanStore store(App::instance().DB);
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        App::instance().DB.exec(QStringLiteral("DELETE FROM Loans"));
        dialogs().openFileAnswers.push_back(path);
        state.ResumeTiming();

        LoanExchange::importProfiles(store, nullptr, {});
        Window_Loans& w = Window_Loans::instance();
        LoanControls::find<QTimer>(&w, "Timer_Main")->stop();
        w.show();
        QCoreApplication::processEvents();
        listed = LoanControls::find<QListWidget>(&w, "Listbox_LoanNames")->count();

        state.PauseTiming();
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["profiles"] = listed;
}
BENCHMARK(BM_ImportTenThousandProfilesAndOpenTheLoanWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// A named pipe (argument 0) or a 64 MB file (argument 1) chosen for import:
// the import refuses it with the reason without reading it or waiting for a
// writer, and hands the window back at once.  Target: well under a second.
void BM_RefuseAPipeOrAHugeFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.csv"));
    const QString huge = dir.filePath(QStringLiteral("huge.csv"));
    if (!RefusedFiles::make(pipe, huge, LoanCsv::header().toUtf8())) {
        state.SkipWithError("cannot make the files");
        return;
    }
    // Should the import ever open the pipe, the benchmark fails rather than
    // measure it (and does not hang should the open wait for a writer).
    RefusedFiles::PipeWatch watch(pipe);
    if (!watch.isWatching()) {
        state.SkipWithError("cannot watch the pipe");
        return;
    }
    const QString path = state.range(0) == 0 ? pipe : huge;
    LoanStore store(App::instance().DB);
    for (auto _ : state) {
        dialogs().openFileAnswers.push_back(path);
        LoanExchange::importProfiles(store, nullptr, {});
    }
    if (watch.opened())
        state.SkipWithError("the import opened the pipe");
    state.SetLabel(state.range(0) == 0 ? "named pipe" : "64 MB file");
}
BENCHMARK(BM_RefuseAPipeOrAHugeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}   // namespace
