// The tape list under hostile and huge content:
// - painting a tape that holds one row of 10 MB: the first paint after
//   opening, a repaint, and a paint after each resize;
// - opening a tape file of 3.3 million rows (about 50 MB): reading and
//   checking the file, and adding the rows to the list;
// - opening a file of 64 MB of blank lines, with the peak memory it takes
//   (the counter "peak_MB": the process's peak resident memory during the
//   opening, the program and Qt included; "grew_MB": how much of it the
//   opening added).

#include "PeakMemory.h"
#include "PrivateHome.h"
#include "mainwindow/tape/TapeFile.h"
#include "mainwindow/tape/TapeList.h"
#include "mainwindow/tape/TapeRowDelegate.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QStringList tapeWithA10MbRow()
{
    QStringList rows{QString(), QStringLiteral("<RC0>12 +")};
    rows << QStringLiteral("<RC1>") + QString(10 * 1024 * 1024, QLatin1Char('7')) + QStringLiteral(" -");
    rows << QStringLiteral("<RC0><B>Total: </B>42");
    return rows;
}

void paint(TapeList& list)
{
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    list.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// The first paint after the tape is opened: nothing laid out yet.
void BM_PaintTenMegabyteRowFirstTime(benchmark::State& state)
{
    TapeList list;
    list.resize(260, 240);
    list.setRows(tapeWithA10MbRow());
    for (auto _ : state) {
        list.rowDelegate()->forgetLayouts();
        paint(list);
    }
}
BENCHMARK(BM_PaintTenMegabyteRowFirstTime)->Unit(benchmark::kMillisecond);

void BM_PaintTenMegabyteRowAgain(benchmark::State& state)
{
    TapeList list;
    list.resize(260, 240);
    list.setRows(tapeWithA10MbRow());
    paint(list);
    for (auto _ : state)
        paint(list);
}
BENCHMARK(BM_PaintTenMegabyteRowAgain)->Unit(benchmark::kMillisecond);

// Each iteration is a new width, as while the window is dragged wider.
void BM_PaintTenMegabyteRowAfterResize(benchmark::State& state)
{
    TapeList list;
    list.setRows(tapeWithA10MbRow());
    int width = 200;
    for (auto _ : state) {
        width = width >= 900 ? 200 : width + 1;
        list.resize(width, 240);
        paint(list);
    }
}
BENCHMARK(BM_PaintTenMegabyteRowAfterResize)->Unit(benchmark::kMillisecond);

// Opening a tape file of 3.3 million rows (about 50 MB).
void BM_OpenTapeFile3_3MillionRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tape.txt"));
    {
        // Written as saving a tape of these rows writes it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        QByteArray bytes("Tape Report (now)\n");
        for (int i = 0; i < 3'300'000; ++i) {
            if (i % 10 != 9)
                bytes += "<RC0>" + QByteArray::number(1'000'000 + i) + ".5 +";
            bytes += '\n';
            if (bytes.size() > (1 << 20) || i + 1 == 3'300'000) {
                f.write(bytes);
                bytes.clear();
            }
        }
    }
    QString error;
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    double peak = 0;
    double before = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        TapeList list;
        list.resize(260, 240);
        list.AddRow(QString());
        if (!list.appendWith([&](TapeRows& rows) { return TapeFile::load(path, rows, &error); })) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        list.scrollToNewest();
        paint(list);
        benchmark::DoNotOptimize(list.RowCount());
        state.PauseTiming();
        peak = std::max(peak, memory.megabytes());
        before = memory.startMegabytes();
        state.ResumeTiming();
    }
    state.counters["start_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["grew_MB"] = peak - before;
}
BENCHMARK(BM_OpenTapeFile3_3MillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening a file of 64 MB of blank lines (well within the size limit, but
// 67 million rows), with the memory the opening takes.
void BM_OpenTapeFileOf64MbBlankLines(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blank.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(64 * 1024 * 1024, '\n')) != 64 * 1024 * 1024) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    double peak = 0;
    double before = 0;
    int rows = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        TapeList list;
        list.resize(260, 240);
        list.AddRow(QString());
        QString error;
        if (!list.appendWith([&](TapeRows& store) { return TapeFile::load(path, store, &error); })) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        list.scrollToNewest();
        paint(list);
        rows = list.RowCount();
        state.PauseTiming();
        peak = std::max(peak, memory.megabytes());
        before = memory.startMegabytes();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = 64;
    state.counters["rows"] = rows;
    state.counters["start_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["grew_MB"] = peak - before;
}
BENCHMARK(BM_OpenTapeFileOf64MbBlankLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
