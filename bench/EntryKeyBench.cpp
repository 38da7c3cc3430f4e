// Cost of one key press on the real main window: a digit typed into the
// entry and M+ (which stores the memory and writes a tape row), on an empty
// tape and on a tape of 100,000 rows.  The second argument says whether the
// repaint the press causes is counted too (1) or only the click (0).
//
// BM_PlusPress: the plus key taking a typed entry, repaint included, on a
// fresh window and deep into a long session: a calculation of 1,000 items
// (a long history line) and a tape of 1,000,000 rows.  A press late in a
// session should cost about what it costs on a fresh window (within 1.2x).

#include "MainWindowTestEnv.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>


namespace {

ManualClock& clock() { return static_cast<ManualClock&>(Clock::instance()); }

// A control of the window by its object name, as the tests find them.
template <class T = ZQ_CalcButton>
T* control(Window_Main& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

Window_Main& windowWithTape(int rows)
{
    Window_Main& w = Window_Main::instance();
    QStringList tape;
    tape.reserve(rows);
    for (int i = 0; i < rows; ++i)
        tape.append(QStringLiteral("<RC0>%1.25 +").arg(i));
    control<TapeList>(w, "Listbox_Tape")->setRows(tape);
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
        click(control(w, "ZQ_CalcButton_7"), state.range(1) != 0);
        if (control(w, "LCD_Main")->Text().size() >= 30)
            control(w, "LCD_Main")->setText(QStringLiteral("0"));   // keep the entry below its limit
    }
}
BENCHMARK(BM_DigitPress)->ArgsProduct({{0, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_MemoryPlusPress(benchmark::State& state)
{
    Window_Main& w = windowWithTape(int(state.range(0)));
    click(control(w, "ZQ_CalcButton_3"), true);
    for (auto _ : state)
        click(control(w, "ZQ_CalcButton_MPlus"), state.range(1) != 0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_MemoryPlusPress)->ArgsProduct({{0, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A fresh main window whose tape holds `rows` rows, then a calculation of
// `items` entries made with the keys.
Window_Main& windowWithCalculation(int items, int rows)
{
    MainWindowTestEnv::reset();
    Window_Main& w = windowWithTape(rows);
    for (int i = 0; i < items; ++i) {
        click(control(w, "ZQ_CalcButton_7"), false);
        click(control(w, "ZQ_CalcButton_Plus"), false);
    }
    QCoreApplication::processEvents();
    return w;
}

void BM_PlusPress(benchmark::State& state)
{
    Window_Main& w = windowWithCalculation(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        click(control(w, "ZQ_CalcButton_7"), true);
        state.ResumeTiming();
        click(control(w, "ZQ_CalcButton_Plus"), true);
    }
    state.counters["items"] = control(w, "Status_Items")->Text().section(QLatin1Char(' '), 1).toDouble();
    state.counters["rows"] = double(control<TapeList>(w, "Listbox_Tape")->RowCount());
}
// A fixed number of presses, so that the fresh window stays near fresh.
BENCHMARK(BM_PlusPress)
    ->ArgNames({"items", "rows"})
    ->ArgsProduct({{0, 1000}, {0, 1000000}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}   // namespace
