// The real program under a real window manager: the user closes the
// calculator while the help window keeps Abacor running, then starts Abacor
// again.  The second start hands over to the running one, which shows a
// new calculator, in front and active.  The ctest entries run this program
// under a display and an openbox, or a fluxbox, of its own
// (tests/support/on-window-manager); on another platform the test skips.

#include "ProgramOnWindowManager.h"
#include "Screenshot.h"
#include "X11Stacking.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

using ClosedCalculator = ProgramOnWindowManager;

TEST_F(ClosedCalculator, ASecondStartBringsBackANewCalculator)
{
    const WId calculator = startCalculator();
    ASSERT_NE(calculator, 0u);
    const qint64 process = program.processId();

    // F1: the help window.
    ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kF1}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return X11Stacking::shownWindow(process, QStringLiteral("Abacor Help")) != 0; }, kWait))
        << "no help window;" << X11Stacking::stackingText().toStdString();

    // The calculator closed by the close button of its title bar: Abacor
    // runs on with the help window.
    X11Stacking::close(calculator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::stacking().contains(calculator); }, kWait))
        << "the calculator did not close;" << X11Stacking::stackingText().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);

    QProcess second;
    second.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    ASSERT_TRUE(second.waitForFinished(kWait));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    WId shown = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = activeCalculator(process)) != 0; }, kWait))
        << "no calculator in front;" << X11Stacking::stackingText().toStdString();
    EXPECT_NE(shown, calculator);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), QStringLiteral("closed_calculator_second_start"));
}

}   // namespace
