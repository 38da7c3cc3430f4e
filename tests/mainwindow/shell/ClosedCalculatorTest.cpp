// The real program under a real window manager: the user closes the
// calculator while the help window keeps Abacor running, then starts Abacor
// again.  The second start hands over to the running one, which shows a
// new calculator, in front and active.  The ctest entries run this program
// under a display and an openbox, or a fluxbox, of its own
// (tests/support/on-window-manager); on another platform the test skips.

#include "Screenshot.h"
#include "TestEnv.h"
#include "X11Stacking.h"
#include "app/App.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// Far beyond what a loaded machine needs for a program to start and for the
// manager to map and stack its windows.
constexpr int kWait = 60000;

// The window of `process` titled `title` that the manager shows, or 0.
WId shownWindow(qint64 process, const QString& title)
{
    for (const WId id : X11Stacking::stacking())
        if (X11Stacking::processOf(id) == process && X11Stacking::titleOf(id) == title && X11Stacking::viewable(id))
            return id;
    return 0;
}

// The windows the manager stacks, from the bottom up, by title and process.
std::string stackingText()
{
    QString text;
    for (const WId id : X11Stacking::stacking())
        text += QStringLiteral(" \"%1\" (%2)").arg(X11Stacking::titleOf(id)).arg(X11Stacking::processOf(id));
    return text.toStdString();
}

TEST(ClosedCalculator, ASecondStartBringsBackANewCalculator)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-window-manager)";
    ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
        << "no window manager on the display";
    TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    App::instance().DB.close();

    QProcess running;
    running.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    ASSERT_TRUE(running.waitForStarted(kWait));
    const qint64 process = running.processId();
    WId calculator = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            calculator = shownWindow(process, QStringLiteral("Abacor"));
            return calculator != 0 && X11Stacking::activeWindow() == calculator;
        },
        kWait))
        << "no active calculator;" << stackingText();

    // F1: the help window.
    ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kF1}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(process, QStringLiteral("Abacor Help")) != 0; }, kWait))
        << "no help window;" << stackingText();

    // The calculator closed by the close button of its title bar: Abacor
    // runs on with the help window.
    X11Stacking::close(calculator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::stacking().contains(calculator); }, kWait))
        << "the calculator did not close;" << stackingText();
    ASSERT_EQ(running.state(), QProcess::Running) << running.readAllStandardError().toStdString();

    QProcess second;
    second.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    ASSERT_TRUE(second.waitForFinished(kWait));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    WId shown = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = shownWindow(process, QStringLiteral("Abacor"));
            return shown != 0 && X11Stacking::activeWindow() == shown;
        },
        kWait))
        << "no calculator in front;" << stackingText();
    EXPECT_NE(shown, calculator);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), QStringLiteral("closed_calculator_second_start"));
    running.kill();
    running.waitForFinished(kWait);
}

}   // namespace
