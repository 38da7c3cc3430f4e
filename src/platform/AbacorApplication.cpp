#include "platform/AbacorApplication.h"

#include "abacor_version.h"
#include "platform/BigNumber.h"
#include "platform/DialogService.h"

#include <csignal>
#include <exception>

namespace {

// A file may not grow past the size limit the program was started under
// (ulimit -f).  A write past it fails with "File too large", as one on a
// full disk fails, and is reported where it was asked for; left to the
// signal's default, the kernel would end the program on the spot, the tape
// on screen with it.  Set before anything of Qt runs, which may write too.
int& withFileSizeSignalIgnored(int& argc)
{
    std::signal(SIGXFSZ, SIG_IGN);
    return argc;
}

AbacorApplication::Reporter& reporterSlot()
{
    static AbacorApplication::Reporter reporter;
    return reporter;
}
bool reporting = false;
}   // namespace

AbacorApplication::AbacorApplication(int& argc, char** argv) : QApplication(withFileSizeSignalIgnored(argc), argv)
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
