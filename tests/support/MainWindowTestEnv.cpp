/*
 * Puts program-wide state back to a known start between main-window tests and benchmarks. reset
 * closes windows, replaces the database, resets locale and globals, and installs a manual clock
 * and keyboard, returning them as seams. tearDown removes those again. symbols and setSymbols read
 * and change the number symbols through the main-window link.
 */
#include "MainWindowTestEnv.h"

#include "TestEnv.h"
#include "app/App.h"
#include "app/Globals.h"
#include "help/Window_Help.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "mainwindow/update/HttpFetcher.h"
#include "platform/KeyboardState.h"
#include "settings/Window_Options.h"

#include <QCoreApplication>
#include <QEvent>

namespace MainWindowTestEnv {

void closeMainWindow()
{
    if (Window_Main* w = Window_Main::existing())
        w->close();
    // Flushing deferred deletes here destroys now any window that scheduled its own deletion on
    // close, before the next test looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeWindows()
{
    // Deleting a null pointer does nothing, so these lines also work when no such window is open.
    delete Window_Options::existing();
    delete Window_Help::existing();
    closeMainWindow();
}

Seams reset()
{
    // The windows are closed before the database and globals under them are replaced.
    closeWindows();
    TestEnv::freshDatabase();
    App& app = App::instance();
    app.aCurrentLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    app.setGlyphs();
    Globals::CurrentNumberSystem = 10;
    Globals::bgResolution = 128;
    Globals::Okay = false;
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    AbacorApplication::setReporter(nullptr);
    HttpFetcher::install(nullptr);
    Seams seams;
    // Each reset installs a fresh manual clock and keyboard; tearDown's install(nullptr) calls
    // take them out again.
    seams.clock = &ManualClock::installNew();
    seams.keys = &ManualKeyboardState::installNew();
    return seams;
}

void tearDown()
{
    closeWindows();
    Globals::CurrentNumberSystem = 10;
    KeyboardState::install(nullptr);
    Clock::install(nullptr);
}

NumberSymbols symbols() { return MainWindowLink::instance().numberContext().symbols; }

void setSymbols(const NumberSymbols& symbols)
{
    MainWindowLink& main = MainWindowLink::instance();
    ProgramSettings settings = main.settingsInForce();
    // Only the decimal, grouping and currency symbols change; every other setting in force is
    // passed back unchanged.
    settings.symbols = {symbols.decimal, symbols.grouping, symbols.currency};
    main.applySettings(settings, true);
}

}   // namespace MainWindowTestEnv
