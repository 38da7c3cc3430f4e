// The real program used and quit as a user does, under a real window
// manager: a sum typed on the keyboard, copied with Ctrl+C; the help window
// opened with F1 and closed by the close button of its title bar; Abacor
// quit with Ctrl+Q.  It ends by itself, with 0, and says nothing of the
// sanitizers.  In the sanitizer build this is the sanitized program, which
// reports a leak (LeakSanitizer runs as it exits), a bad access or
// undefined behaviour on its error output and fails its exit code.  The
// ctest entry runs this program under a display and an openbox of its own
// (tests/support/on-window-manager); on another platform the test skips.

#include "ProgramOnWindowManager.h"
#include "X11Stacking.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

namespace {

#ifdef ABACOR_SANITIZED
// The files `process` has mapped, from /proc/<pid>/maps.
QByteArray mappedFiles(qint64 process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}
#endif

// Presses the keys that type `text` (digits and the point) one after the
// other.
bool typeKeys(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (!X11Stacking::pressKeys({quint32(*c)}))
            return false;
    return true;
}

// The lines of `errors` that the sanitizers write: a report of
// AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
QStringList sanitizerReports(const QString& errors)
{
    QStringList found;
    for (const QString& line : errors.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Sanitizer")) || line.contains(QLatin1String("runtime error:")))
            found << line;
    return found;
}

using ProgramSession = ProgramOnWindowManager;

TEST_F(ProgramSession, ASumASideWindowAndQuitEndCleanly)
{
    ASSERT_NE(startCalculator(), 0u);
    const qint64 process = program.processId();
#ifdef ABACOR_SANITIZED
    // The sanitizer build's program, with the sanitizers' run-time.
    const QByteArray mapped = mappedFiles(process);
    EXPECT_TRUE(mapped.contains("libasan.so") && mapped.contains("libubsan.so"))
        << "the program runs without the sanitizers";
#endif

    // 12.5 + 7.25 = on the keyboard, the result copied.
    ASSERT_TRUE(typeKeys("12.5") && X11Stacking::pressKeys({X11Stacking::kKeypadPlus}) && typeKeys("7.25") &&
                X11Stacking::pressKeys({X11Stacking::kReturn}) &&
                X11Stacking::pressKeys({X11Stacking::kControl, quint32('c')}));
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_TRUE(waitWhileRunning([&] { return clipboard->text().trimmed() == QLatin1String("19.75"); }))
        << "the clipboard holds \"" << clipboard->text().toStdString() << "\"";

    // The help window, opened and closed.
    ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kF1}));
    WId help = 0;
    ASSERT_TRUE(waitWhileRunning([&] {
        return (help = X11Stacking::shownWindow(process, QStringLiteral("Abacor Help"))) != 0;
    })) << "no help window;"
        << X11Stacking::stackingText().toStdString();
    X11Stacking::close(help);
    ASSERT_TRUE(waitWhileRunning([&] { return !X11Stacking::stacking().contains(help); }))
        << "the help window did not close;" << X11Stacking::stackingText().toStdString();

    // Ctrl+Q on the calculator quits.
    ASSERT_TRUE(waitWhileRunning([&] { return activeCalculator(process) != 0; }))
        << "the calculator is not active again;" << X11Stacking::stackingText().toStdString();
    ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kControl, quint32('q')}));
    // It may have ended while the keys' events ran.
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(kWait))
        << "Ctrl+Q did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList reports = sanitizerReports(errorOutput());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
}

}   // namespace
