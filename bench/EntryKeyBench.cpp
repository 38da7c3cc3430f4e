// Cost of one key press on the real main window: a digit typed into the
// entry and M+ (which stores the memory and writes a tape row), on an empty
// tape and on a tape of 100,000 rows.  The second argument says whether the
// repaint the press causes is counted too (1) or only the click (0).

#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "platform/ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

ManualClock* gClock = nullptr;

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
    gClock->advanceMs(200);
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

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    benchmark::Initialize(&argc, argv);
    AbacorApplication app(argc, argv);
    ScriptedDialogService::installNew();
    ManualKeyboardState::installNew();
    gClock = &ManualClock::installNew();
    App& abacor = App::instance();
    abacor.setGlyphs();
    QDir().mkpath(QFileInfo(App::defaultDatabasePath()).absolutePath());
    if (!abacor.openDatabase(App::defaultDatabasePath(), false))
        return 2;
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
