// Abacor: start-up and shutdown.

#include "app/App.h"
#include "app/Globals.h"
#include "app/MainMenuBar.h"
#include "platform/AbacorApplication.h"
#include "platform/SingleInstance.h"

#ifdef ABACOR_HAS_WINDOWS
#include "controls/Window_Acknowledge.h"
#include "mainwindow/shell/Window_Main.h"
#endif

#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    AbacorApplication qapp(argc, argv);

    // A second start shows the running calculator instead.
    SingleInstance single(SingleInstance::defaultKey());
    if (single.askRunningInstanceToShow())
        return 0;

    App& app = App::instance();
    if (!app.Event_Open(QCoreApplication::arguments()))
        return 1;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [&app] { app.Event_Close(); });

#ifdef ABACOR_HAS_WINDOWS
    AbacorApplication::setReporter([](const QString& message) { Window_Acknowledge::Show(QStringLiteral("Error"), message); });
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    auto showMain = [] {
        Window_Main& w = Window_Main::instance();
        w.show();
        w.raise();
        w.activateWindow();
    };
    single.listen(showMain);
    showMain();
#else
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Abacor"));
    window.setMenuBar(new MainMenuBar(&window));
    window.resize(549, 356);
    window.show();
    single.listen([&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
#endif
    return qapp.exec();
}
