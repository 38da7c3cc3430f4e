// Saving and loading a tape of 100,000 rows (target: each under 300 ms).

#include "mainwindow/tape/TapeFile.h"
#include "mainwindow/tape/TapeModel.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Builds 100,000 rows that cycle through four shapes by i % 4: a plus row, a minus row, a bold
// total row and an empty row. For example, i = 4 gives "<RC0>148.25 +".
QStringList bigTape()
{
    QStringList rows;
    rows.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        switch (i % 4) {
        case 0: rows << QStringLiteral("<RC0>%1.25 +").arg(i * 37); break;
        case 1: rows << QStringLiteral("<RC1>-%1.50 -").arg(i); break;
        case 2: rows << QStringLiteral("<RC0><B>Total: </B>%1,234.75").arg(i); break;
        default: rows << QString(); break;
        }
    }
    return rows;
}

void BM_SaveTape100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tape.txt"));
    TapeModel tape;
    // The model starts with one empty row, and save is given rows().from(1), so it starts past
    // that leading row.
    tape.appendRows(QStringList{QString()} + bigTape());
    for (auto _ : state) {
        QString error;
        // Every iteration rewrites the same file. The result is only kept from being optimised
        // away, so a failed save goes unreported.
        const bool ok = TapeFile::save(path, QStringLiteral("Tape Report (now)"), tape.rows().from(1), &error);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveTape100k)->Unit(benchmark::kMillisecond);

void BM_LoadTape100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tape.txt"));
    QString error;
    // Written once, outside the timed loop, and its result is not checked.
    TapeFile::save(path, QStringLiteral("Tape Report (now)"), TapeRows(bigTape()), &error);
    for (auto _ : state) {
        // Each iteration uses a fresh model seeded with one empty row, so every load starts from
        // the same state.
        TapeModel tape;
        tape.appendRows({QString()});
        tape.appendWith([&](TapeRows& rows) { return TapeFile::load(path, rows, &error); });
        benchmark::DoNotOptimize(tape.rowCount());
    }
}
BENCHMARK(BM_LoadTape100k)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
