// Abacor: start-up and shutdown.

#include "app/App.h"
#include "app/DesktopReporters.h"
#include "app/Globals.h"
#include "app/PrefsLocation.h"
#include "controls/SideWindow.h"
#include "controls/Window_Acknowledge.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/AbacorApplication.h"
#include "platform/DialogService.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>

namespace {

// Set once start-up has made the first calculator.
bool gStarted = false;

// A later start asked for the calculator.  Once start-up is over, it comes
// to the front, a new one when the user closed it while a side window kept
// the program running; before, the start-up notice that is up comes to the
// front.
void showInFront()
{
    if (gStarted)
        Window_Main::ShowInFront();
    else if (QWidget* notice = QApplication::activeModalWidget())
        SideWindow::bringToFront(*notice);
}

QString unreachableNotice(const QString& prefs)
{
    return QStringLiteral("Another Abacor is using the settings file %1 and does not answer, so it cannot be "
                          "brought to the front.\n\nClose the other Abacor, then start Abacor again.")
        .arg(QDir::toNativeSeparators(prefs));
}

// Says once, on standard error, why this start runs with no claim.
void tellWhyAlone(const SingleInstance& single)
{
    static bool told = false;
    if (told || single.whyAlone().isEmpty())
        return;
    told = true;
    std::fprintf(stderr,
                 "Abacor cannot make sure that one calculator runs for the settings file: %s.  This start runs a "
                 "calculator of its own.\n",
                 qPrintable(single.whyAlone()));
}

// Takes the claim, and says how a start that did not get it ends: 0 once
// the running one was asked to show itself, 1 after saying that it does not
// answer; -1 when this start runs.
int claimOrExit(SingleInstance& single, const QString& prefs)
{
    switch (single.claim()) {
    case SingleInstance::Claim::Run: tellWhyAlone(single); return -1;
    case SingleInstance::Claim::Shown: return 0;
    case SingleInstance::Claim::Unreachable: break;
    }
    const QString text = unreachableNotice(prefs);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // Above the running one's windows, whichever of them is clicked.
    DialogService::instance().noticeAboveProgram(text, single.holderProcess());
    return 1;
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    AbacorApplication qapp(argc, argv);

    // A second start with the same preferences file, by any of its names,
    // shows the running calculator instead; one that cannot reach it says
    // so.  The running one answers from its first notice on, before its
    // window is made.  Through a link, the file at its end: the one SQLite
    // opens.  The default folder is made first (the claim on the file's
    // name is keyed by its folder); where a link of the settings file
    // leads, nothing is made.
    const QStringList arguments = QCoreApplication::arguments();
    if (!App::portableSwitch(arguments))
        PrefsLocation::makeDefaultFolder(nullptr);   // a failure is told by Event_Open
    const QString prefs = Database::fileOpenedFor(App::databasePathFor(arguments));
    SingleInstance single(prefs);
    if (const int code = claimOrExit(single, prefs); code >= 0)
        return code;
    single.listen(&showInFront);

    installDesktopReporters();
    App& app = App::instance();
    if (!app.Event_Open(arguments))
        return 1;
    // The file made, or made anew, at the start: it is claimed by its own
    // key as well.
    if (const int code = claimOrExit(single, prefs); code >= 0) {
        app.Event_Close();
        return code;
    }
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [&app, &single] {
        // A start made from now on waits for this one to end, then runs.
        single.stopListening();
        // The main window stores its size and place as it closes, so it
        // closes before the database does.
        if (Window_Main* w = Window_Main::existing())
            w->close();
        app.Event_Close();
    });

    AbacorApplication::setReporter(
        [](const QString& message) { Window_Acknowledge::Show(QStringLiteral("Error"), message); });
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    // Building the first window runs before the event loop, so a failure
    // there is reported here, like any other start-up failure.
    try {
        Window_Main::ShowInFront();
        gStarted = true;
    } catch (const std::exception& e) {
        DialogService::instance().messageBox(
            QStringLiteral("Abacor could not start. Error: ") + QString::fromUtf8(e.what()), nullptr);
        return 1;
    }
    return qapp.exec();
}
