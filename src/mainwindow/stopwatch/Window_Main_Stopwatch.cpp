// The stopwatch row of the main window: start and stop, lap, reset and the
// ticking time key.

#include "mainwindow/shell/Window_Main.h"

#include "app/Globals.h"
#include "mainwindow/stopwatch/StopwatchText.h"
#include "platform/Clock.h"

#include <cstdint>

// mTimer holds, while running, the clock reading at which the stopwatch
// read zero; while stopped, the time run so far (both in microseconds).

void Window_Main::ZQ_CalcButton_SWStartStop_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    mStopWatchStarted = !mStopWatchStarted;
    if (mStopWatchStarted) {
        ZQ_CalcButton_SWStartStop->setText(QStringLiteral("Stop"));
        ZQ_CalcButton_SWLap->setEnabled(true);
        ZQ_CalcButton_SWReset->setEnabled(false);
        mTimer = double(Clock::instance().microseconds()) - mTimer;
        Timer_StopWatch->setInterval(10);
        Timer_StopWatch->start();
    } else {
        mTimer = double(Clock::instance().microseconds()) - mTimer;
        Timer_StopWatch->stop();
        ZQ_CalcButton_SWStartStop->setText(QStringLiteral("Start"));
        ZQ_CalcButton_SWLap->setEnabled(false);
        ZQ_CalcButton_SWReset->setEnabled(true);
        // The time shown by the last tick, then a blank row.
        Globals::Tape(ZQ_CalcButton_SWTime->Text() + QStringLiteral(" STP\n"), QString());
    }
}

void Window_Main::ZQ_CalcButton_SWLap_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    Globals::Tape(ZQ_CalcButton_SWTime->Text() + QStringLiteral(" LAP"), QString());
}

void Window_Main::ZQ_CalcButton_SWReset_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    ZQ_CalcButton_SWReset->setEnabled(false);
    mTimer = 0;
    ZQ_CalcButton_SWTime->setText(QStringLiteral("00:00:00:00"));
}

void Window_Main::Timer_StopWatch_Action()
{
    const auto elapsed = std::int64_t(double(Clock::instance().microseconds()) - mTimer);
    ZQ_CalcButton_SWTime->setText(StopwatchText::format(elapsed));
}
