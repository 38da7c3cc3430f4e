// Abacor: start-up and shutdown.

#include "app/App.h"
#include "app/DesktopReporters.h"
#include "app/Globals.h"
#include "controls/Window_Acknowledge.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/AbacorApplication.h"
#include "platform/DialogService.h"
#include "platform/SingleInstance.h"

#include <exception>

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    AbacorApplication qapp(argc, argv);

    // A second start with the same preferences file shows the running
    // calculator instead.
    SingleInstance single(SingleInstance::socketFor(App::databasePathFor(QCoreApplication::arguments())));
    if (!single.claimOrShowRunning())
        return 0;

    installDesktopReporters();
    App& app = App::instance();
    if (!app.Event_Open(QCoreApplication::arguments()))
        return 1;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [&app] {
        // The main window stores its size and place as it closes, so it
        // closes before the database does.
        if (Window_Main* w = Window_Main::existing())
            w->close();
        app.Event_Close();
    });

    AbacorApplication::setReporter(
        [](const QString& message) { Window_Acknowledge::Show(QStringLiteral("Error"), message); });
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    single.listen(&Window_Main::ShowInFront);
    // Building the first window runs before the event loop, so a failure
    // there is reported here, like any other start-up failure.
    try {
        Window_Main::ShowInFront();
    } catch (const std::exception& e) {
        DialogService::instance().messageBox(
            QStringLiteral("Abacor could not start. Error: ") + QString::fromUtf8(e.what()), nullptr);
        return 1;
    }
    return qapp.exec();
}
