// Cost of one key press on the real main window: a digit typed into the
// entry and M+ (which stores the memory and writes a tape row), on an empty
// tape and on a tape of 100,000 rows.  The second argument says whether the
// repaint the press causes is counted too (1) or only the click (0).

#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>


namespace {

ManualClock& clock() { return static_cast<ManualClock&>(Clock::instance()); }

Window_Main& windowWithTape(int rows)
{
    Window_Main& w = Window_Main::instance();
    QStringList tape;
    tape.reserve(rows);
    for (int i = 0; i < rows; ++i)
        tape.append(QStringLiteral("<RC0>%1.25 +").arg(i));
    w.Listbox_Tape->setRows(tape);
    QCoreApplication::processEvents();
    return w;
}

void click(ZQ_CalcButton* key, bool repaint)
{
    clock().advanceMs(200);
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, QPoint(key->width() / 2, key->height() / 2));
    if (repaint)
        QCoreApplication::processEvents();
}

void BM_DigitPress(benchmark::State& state)
{
    Window_Main& w = windowWithTape(int(state.range(0)));
    for (auto _ : state) {
        click(w.ZQ_CalcButton_7, state.range(1) != 0);
        if (w.LCDTextCleaned().size() >= 30)
            w.LCD_Main->setText(QStringLiteral("0"));   // keep the entry below its limit
    }
}
BENCHMARK(BM_DigitPress)->ArgsProduct({{0, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_MemoryPlusPress(benchmark::State& state)
{
    Window_Main& w = windowWithTape(int(state.range(0)));
    click(w.ZQ_CalcButton_3, true);
    for (auto _ : state)
        click(w.ZQ_CalcButton_MPlus, state.range(1) != 0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_MemoryPlusPress)->ArgsProduct({{0, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
