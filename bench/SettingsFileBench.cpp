// The settings file: one stored change (an M+ on a file of 300 loan
// profiles, one transaction through the rollback journal, synced before it
// counts as stored), and the start's open of files of 1, 50 and 200 MB
// (SQLite's open and quick_check; nothing is written), with its peak memory.
// Targets: a stored change costs the disk's syncs and no more than a few
// milliseconds on a local disk; a start's open grows with the file (the
// check reads it all) but its memory does not.

#include "PeakMemory.h"
#include "app/App.h"
#include "platform/Database.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A settings file with `profiles` loan profiles of about 1 KB each, made
// once per size and kept.
QString fileWith(int profiles, QString* why)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto& folder = made[profiles];
    if (folder)
        return folder->filePath(QStringLiteral("Abacor.prefs"));
    folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("Abacor.prefs"));
    App& app = App::instance();
    const bool ok = app.openDatabase(path, false) &&
                    app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName, FirstPaymentDate) "
                                               "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "  WHERE i < %1) SELECT 0, 'Loan ' || i, hex(randomblob(500)) FROM n")
                                    .arg(profiles));
    if (!ok)
        *why = app.DB.lastError();
    app.DB.close();
    return ok ? path : QString();
}

void BM_StoreOneChange(benchmark::State& state)
{
    QString why;
    const QString path = fileWith(300, &why);
    App& app = App::instance();
    if (path.isEmpty() || !app.openDatabase(path, false)) {
        state.SkipWithError(qPrintable(QStringLiteral("no settings file: ") + why));
        return;
    }
    long long memory = 0;
    for (auto _ : state) {
        if (!app.SetPrefs(QStringLiteral("Mem1"), QString::number(++memory))) {
            state.SkipWithError(qPrintable(app.DB.lastError()));
            break;
        }
    }
    app.DB.close();
}
BENCHMARK(BM_StoreOneChange)->Unit(benchmark::kMillisecond);

void BM_OpenSettingsFile(benchmark::State& state)
{
    QString why;
    // About 1 KB a profile.
    const QString path = fileWith(int(state.range(0)) * 1000, &why);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no settings file: ") + why));
        return;
    }
    App& app = App::instance();
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        const bool opened = app.openDatabase(path, false);
        peak = std::max(peak, memory.megabytes());
        app.DB.close();
        if (!opened) {
            state.SkipWithError("the file did not open");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_OpenSettingsFile)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
