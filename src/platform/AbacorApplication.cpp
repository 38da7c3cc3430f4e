#include "platform/AbacorApplication.h"

#include "abacor_version.h"
#include "platform/BigNumber.h"
#include "platform/DialogService.h"

#include <signal.h>
#include <exception>

namespace {

// A file may not grow past the size limit the program was started under
// (ulimit -f).  A write past it fails with "File too large", as one on a
// full disk fails, and is reported where it was asked for; left to the
// signal's default, the kernel would end the program on the spot, the tape
// on screen with it.  Set before anything of Qt runs, which may write too.
// Caught rather than ignored: a program started from here (the browser
// opening a link) gets the signal's default again, as an ignored signal
// would be handed on to it.
void onFileSizeLimit(int) {}

int& withFileSizeSignalCaught(int& argc)
{
    struct sigaction action {};
    action.sa_handler = onFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
    return argc;
}

AbacorApplication::Reporter& reporterSlot()
{
    static AbacorApplication::Reporter reporter;
    return reporter;
}
bool reporting = false;
}   // namespace

AbacorApplication::AbacorApplication(int& argc, char** argv) : QApplication(withFileSizeSignalCaught(argc), argv)
{
    setApplicationName(QStringLiteral("Abacor"));
    setOrganizationName(QStringLiteral("Veldrane"));
    setApplicationVersion(QStringLiteral(ABACOR_VERSION));
}

bool AbacorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(std::current_exception());
    }
    return false;
}

void AbacorApplication::reportFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const BigNumberError& e) {
        report(QStringLiteral("A calculation failed: %1").arg(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        report(QStringLiteral("An unexpected error occurred: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        report(QStringLiteral("An unexpected error occurred."));
    }
}

void AbacorApplication::setReporter(Reporter reporter) { reporterSlot() = std::move(reporter); }

void AbacorApplication::report(const QString& message)
{
    // A failure while showing a failure is not shown again.
    if (reporting)
        return;
    reporting = true;
    try {
        if (reporterSlot())
            reporterSlot()(message);
        else
            DialogService::instance().messageBox(message, nullptr);
    } catch (...) {
    }
    reporting = false;
}
