#include "MainWindowTestEnv.h"

#include "TestEnv.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"

#include <QCoreApplication>
#include <QEvent>

namespace MainWindowTestEnv {

void closeMainWindow()
{
    if (Window_Main* w = Window_Main::existing())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Seams reset()
{
    closeMainWindow();
    TestEnv::freshDatabase();
    App& app = App::instance();
    app.aDecimal = QStringLiteral(".");
    app.aThousands = QStringLiteral(",");
    app.aCurrency = QStringLiteral("$");
    app.setGlyphs();
    Globals::CurrentNumberSystem = 10;
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    Seams seams;
    seams.clock = &ManualClock::installNew();
    seams.keys = &ManualKeyboardState::installNew();
    return seams;
}

void tearDown()
{
    closeMainWindow();
    Globals::CurrentNumberSystem = 10;
    KeyboardState::install(nullptr);
    Clock::install(nullptr);
}

}  // namespace MainWindowTestEnv
