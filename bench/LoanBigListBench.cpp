// The most profiles a loan file holds, 100,000, all selected in the open
// loan window: exporting them through the window's backup key, and
// importing the file again, which stores them and refills the list (the
// file dialogs answered by script, the closing notice closed).  Target:
// each a few seconds at most, the window usable again when it ends.

#include "LoanControls.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanTransfer.h"
#include "platform/DialogService.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kProfiles = int(LoanTransfer::kMaxProfiles);

ScriptedDialogService& dialogs() { return static_cast<ScriptedDialogService&>(DialogService::instance()); }

void closeWindow()
{
    if (Window_Loans* w = Window_Loans::existing())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The table holding kProfiles profiles and nothing else.
bool fillTable()
{
    Database& db = App::instance().DB;
    if (!db.exec(QStringLiteral("DELETE FROM Loans")))
        return false;
    Statement fill = db.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Loans (Locked, LoanName, AmountFinanced, InterestRate, Duration, DurationType, Frequency, "
        "FirstPaymentDate, Compounded, HomePrice) SELECT i % 2, printf('Loan %06d', i), 1000 + i * 12.5, 5.5, "
        "12 + i % 348, 0, 3, '3/1/24', 2, 250000 FROM n"));
    return fill.bind(1, kProfiles) && fill.run();
}

// The window open on the table, every profile selected.
Window_Loans& openWithAllSelected()
{
    closeWindow();
    Window_Loans& w = Window_Loans::instance();
    LoanControls::find<QTimer>(&w, "Timer_Main")->stop();
    w.show();
    QCoreApplication::processEvents();
    LoanControls::profileList(&w)->selectAll();
    return w;
}

void clickBackup(Window_Loans& w, const QString& command, const QString& path, bool save)
{
    dialogs().menuAnswers.push_back({command});
    (save ? dialogs().saveFileAnswers : dialogs().openFileAnswers).push_back(path);
    w.findChild<ZQ_CalcButton*>(QStringLiteral("ZQ_CalcButton_BackupRestore"))->ProcessClick();
    QCoreApplication::processEvents();
}

void BM_ExportAHundredThousandSelectedProfiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.csv"));
    if (!fillTable()) {
        state.SkipWithError("cannot fill the table");
        return;
    }
    Window_Loans& w = openWithAllSelected();
    for (auto _ : state)
        clickBackup(w, QStringLiteral("Export Selected Loans"), path, true);
    state.counters["bytes"] = double(QFile(path).size());
    closeWindow();
}
BENCHMARK(BM_ExportAHundredThousandSelectedProfiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportAHundredThousandProfilesIntoTheWindowWithAllSelected(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.csv"));
    if (!fillTable()) {
        state.SkipWithError("cannot fill the table");
        return;
    }
    clickBackup(openWithAllSelected(), QStringLiteral("Export Selected Loans"), path, true);
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillTable();
        Window_Loans& w = openWithAllSelected();
        state.ResumeTiming();

        clickBackup(w, QStringLiteral("Import loans from file"), path, false);
        listed = LoanControls::profileList(&w)->count();
    }
    state.counters["listed"] = listed;
    closeWindow();
}
BENCHMARK(BM_ImportAHundredThousandProfilesIntoTheWindowWithAllSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace
