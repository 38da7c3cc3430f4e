// The start-up check of the settings file (DatabaseCheck) on a big file,
// without a log and with a log of its own beside it, as a crash leaves it.
// Target: with a log of a few KB the check costs about what it costs
// without one, at any size of the file (it reads the file where it lies
// and copies nothing), and its peak memory does not grow with the file;
// a log of 9 MB adds the reading of the log.  Rows: file size in MB, then
// 0 without a log, 1 with a log of one changed row, 2 with one of 9 MB.

#include "PeakMemory.h"
#include "platform/Database.h"
#include "platform/DatabaseCheck.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

// A settings-like file of about `megabytes` MB, with a log of its own
// beside it: none (0), one of one changed row (1), or one of about 9 MB
// (2).  Made once per row and kept.
QString fileFor(int megabytes, int log, QString* why)
{
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> made;
    auto& folder = made[{megabytes, log}];
    if (folder)
        return folder->filePath(QStringLiteral("Abacor.prefs"));
    folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("Abacor.prefs"));
    Database db;
    const bool ok =
        db.open(path, true) &&
        db.exec(QStringLiteral("PRAGMA journal_mode=WAL;"
                               "CREATE TABLE Prefs (ID INTEGER NOT NULL, Key TEXT, Value TEXT, PRIMARY KEY(ID));"
                               "CREATE TABLE Loans (ID INTEGER NOT NULL, LoanName TEXT, Note BLOB, PRIMARY KEY(ID));"
                               "INSERT INTO Prefs (Key, Value) VALUES ('VERSION', '4.2.0');"
                               "INSERT INTO Loans (LoanName, Note)"
                               "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               "  SELECT 'Loan ' || i, randomblob(1000) FROM n;"
                               "PRAGMA wal_checkpoint(TRUNCATE);")
                    .arg(megabytes * 1000)) &&
        (log == 0 || db.exec(QStringLiteral("UPDATE Prefs SET Value = 'changed' WHERE Key = 'VERSION'"))) &&
        (log < 2 || db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0;"
                                           "UPDATE Loans SET LoanName = LoanName || '+' WHERE ID <= 9000")));
    if (!ok) {
        *why = db.lastError();
        return {};
    }
    // Closed as a crash leaves it: the log not folded into the file.
    db.setCheckpointOnClose(false);
    db.close();
    if (log > 0 && QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
        *why = QStringLiteral("no log was left beside the file");
        return {};
    }
    return path;
}

void BM_CheckSettingsFile(benchmark::State& state)
{
    QString why;
    const QString path = fileFor(int(state.range(0)), int(state.range(1)), &why);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        const DatabaseCheck check = DatabaseCheck::of(path);
        peak = std::max(peak, memory.megabytes());
        if (check.verdict != DatabaseCheck::Verdict::Sound) {
            state.SkipWithError(qPrintable(QStringLiteral("not found sound: ") + check.why));
            return;
        }
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["log_KB"] = double(QFileInfo(path + QStringLiteral("-wal")).size()) / 1024;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_CheckSettingsFile)->ArgsProduct({{20, 200}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(5);

}   // namespace

BENCHMARK_MAIN();
