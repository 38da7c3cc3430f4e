// Loan names that are slow to lay out: 261 names, each a letter under
// 32,000 combining acute accents (U+0301), in a loan file within every
// limit of the import.  Importing the file into the open loan window,
// opening the window on the profiles and clicking a profile each end with
// the window painted (target: each under 1 s).

#include "LoanControls.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanCsv.h"
#include "loans/profiles/LoanExchange.h"
#include "loans/profiles/LoanStore.h"
#include "loans/profiles/LoanTransfer.h"
#include "platform/DialogService.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kNames = 261;
constexpr int kMarks = 32'000;

ScriptedDialogService& dialogs() { return static_cast<ScriptedDialogService&>(DialogService::instance()); }

// The file's path (written once), or an empty text when it cannot be
// written within the import's limit.
QString markedNamesFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QList<LoanProfile> profiles;
        for (int i = 0; i < kNames; ++i) {
            LoanProfile p;
            p.name = QChar(u'a' + i % 26) + QString(kMarks, QChar(0x0301));
            p.amountFinanced = 1000 + i;
            p.interestRate = 5;
            p.duration = 12;
            p.frequency = 3;
            p.compounded = 2;
            profiles << p;
        }
        const QByteArray bytes = LoanCsv::encode(profiles);
        const QString file = dir.filePath(QStringLiteral("marked.csv"));
        QFile f(file);
        if (bytes.size() > LoanTransfer::kMaxFileBytes || !f.open(QIODevice::WriteOnly) ||
            f.write(bytes) != bytes.size())
            return QString();
        return file;
    }();
    return path;
}

Window_Loans& openWindow()
{
    Window_Loans& w = Window_Loans::instance();
    w.show();
    QCoreApplication::processEvents();
    w.repaint();
    return w;
}

void closeWindow()
{
    if (Window_Loans* w = Window_Loans::existing())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void clearProfiles() { App::instance().DB.exec(QStringLiteral("DELETE FROM Loans")); }

// The stored profiles: those of the file alone, imported without a window.
void storeMarkedNames(const QString& path)
{
    closeWindow();
    clearProfiles();
    LoanStore store(App::instance().DB);
    dialogs().openFileAnswers.push_back(path);
    LoanExchange::importProfiles(store, nullptr, {});
}

// The import through the window's backup key, with the window open on no
// profiles; the notices are closed unread.
void BM_ImportMarkedNamesIntoTheOpenWindow(benchmark::State& state)
{
    const QString path = markedNamesFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file within the import's limit");
        return;
    }
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closeWindow();
        clearProfiles();
        Window_Loans& w = openWindow();   // asks for a first profile: refused
        dialogs().menuAnswers.push_back({QStringLiteral("Import loans from file")});
        dialogs().openFileAnswers.push_back(path);
        state.ResumeTiming();

        w.findChild<ZQ_CalcButton*>(QStringLiteral("ZQ_CalcButton_BackupRestore"))->ProcessClick();
        QCoreApplication::processEvents();
        w.repaint();
        listed = LoanControls::profileList(&w)->count();
    }
    state.counters["profiles"] = listed;
    closeWindow();
}
BENCHMARK(BM_ImportMarkedNamesIntoTheOpenWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the window on the imported profiles: the list filled and painted,
// the first profile loaded.
void BM_OpenTheWindowOnMarkedNames(benchmark::State& state)
{
    const QString path = markedNamesFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file within the import's limit");
        return;
    }
    storeMarkedNames(path);
    int listed = 0;
    for (auto _ : state) {
        Window_Loans& w = openWindow();
        listed = LoanControls::profileList(&w)->count();
        state.PauseTiming();
        closeWindow();
        state.ResumeTiming();
    }
    state.counters["profiles"] = listed;
}
BENCHMARK(BM_OpenTheWindowOnMarkedNames)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on a profile of the open window: the row selected and painted,
// the profile loaded and calculated.
void BM_ClickAMarkedName(benchmark::State& state)
{
    const QString path = markedNamesFile();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file within the import's limit");
        return;
    }
    storeMarkedNames(path);
    Window_Loans& w = openWindow();
    int row = 1;
    for (auto _ : state) {
        LoanControls::clickRow(&w, row);
        QCoreApplication::processEvents();
        w.repaint();
        row = 3 - row;   // rows 1 and 2 in turn
    }
    closeWindow();
    clearProfiles();
}
BENCHMARK(BM_ClickAMarkedName)->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace
