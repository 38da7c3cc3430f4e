#pragma once

// The real program under the window manager of the test's display (the
// ctest entries run the test there: tests/support/on-window-manager).  The
// fixture skips on another platform, waits for the manager and gives the
// program fresh settings with update checks off; startCalculator() starts
// the program of this build and waits for its calculator.  The program
// still running at the end is killed, and a test that failed shows what it
// wrote to its error output.

#include "TestEnv.h"
#include "X11Stacking.h"
#include "app/App.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <functional>
#include <iostream>
#include <string>

class ProgramOnWindowManager : public ::testing::Test {
protected:
    static constexpr int kWait = TestEnv::kPatienceMs;

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-window-manager)";
        ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
            << "no window manager on the display";
        TestEnv::freshDatabase();
        App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
        App::instance().DB.close();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(kWait);
        }
        if (HasFailure())
            std::cerr << "The program's error output:\n" << errorOutput().toStdString() << std::flush;
    }

    // The calculator of `process` when the manager shows it and it is the
    // active window, else 0.
    static WId activeCalculator(qint64 process)
    {
        const WId calculator = X11Stacking::shownWindow(process, QStringLiteral("Abacor"));
        return calculator != 0 && X11Stacking::activeWindow() == calculator ? calculator : 0;
    }

    // Starts the program; its calculator once it is shown and active, or 0
    // (a failure of the test).
    WId startCalculator()
    {
        program.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
        if (!program.waitForStarted(kWait)) {
            ADD_FAILURE() << "the program did not start: " << program.errorString().toStdString();
            return 0;
        }
        WId calculator = 0;
        const qint64 process = program.processId();
        if (!waitWhileRunning([&] { return (calculator = activeCalculator(process)) != 0; }))
            ADD_FAILURE() << "no active calculator of process " << process
                          << (program.state() == QProcess::NotRunning
                                  ? ", which ended with " + std::to_string(program.exitCode())
                                  : std::string())
                          << ";" << X11Stacking::stackingText().toStdString();
        return calculator;
    }

    // Waits for `done` while the program runs; whether it came.
    bool waitWhileRunning(const std::function<bool()>& done)
    {
        return QTest::qWaitFor([&] { return done() || program.state() == QProcess::NotRunning; }, kWait) && done();
    }

    // All the program has written to its error output so far.
    QString errorOutput()
    {
        mErrors += QString::fromLocal8Bit(program.readAllStandardError());
        return mErrors;
    }

    QProcess program;

private:
    QString mErrors;
};
