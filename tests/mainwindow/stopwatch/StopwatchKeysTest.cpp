// The stopwatch row driven through its keys, on the manual clock.

#include "TapeWindowFixture.h"

#include "platform/Clock.h"

#include <QTest>

#include <cstdint>

using WindowTestKit::control;

namespace {

class Stopwatch : public TapeWindow {
protected:
    QString shown() const { return control(w, "ZQ_CalcButton_SWTime")->Text(); }
    // Lets the clock run `ms`; the running stopwatch ticks on it.
    void run(std::int64_t ms) { clock->advanceMs(ms); }
    void pressKey(ZQ_CalcButton* key)
    {
        // Key presses must not move the stopwatch's clock.
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    }
};

TEST_F(Stopwatch, StartLapStopResumeReset)
{
    EXPECT_FALSE(control(w, "ZQ_CalcButton_SWLap")->isEnabled());
    EXPECT_FALSE(control(w, "ZQ_CalcButton_SWReset")->isEnabled());
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    EXPECT_EQ(control(w, "ZQ_CalcButton_SWStartStop")->Text(), QStringLiteral("Stop"));
    EXPECT_TRUE(control(w, "ZQ_CalcButton_SWLap")->isEnabled());
    EXPECT_FALSE(control(w, "ZQ_CalcButton_SWReset")->isEnabled());
    EXPECT_TRUE(control<ClockTicker>(w, "Timer_StopWatch")->isActive());
    EXPECT_EQ(control<ClockTicker>(w, "Timer_StopWatch")->interval(), 10);

    run(30'000);
    EXPECT_EQ(shown(), QStringLiteral("00:00:30:00"));
    pressKey(control(w, "ZQ_CalcButton_SWLap"));
    EXPECT_EQ(rows().constLast(), QStringLiteral("<RC0>00:00:30:00 LAP"));

    run(35'400);
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    EXPECT_EQ(rows().mid(rows().size() - 2),
              (QStringList{QStringLiteral("<RC0>00:01:05:40 STP"), QStringLiteral("<RC0>")}));
    EXPECT_FALSE(control<ClockTicker>(w, "Timer_StopWatch")->isActive());
    EXPECT_EQ(control(w, "ZQ_CalcButton_SWStartStop")->Text(), QStringLiteral("Start"));
    EXPECT_FALSE(control(w, "ZQ_CalcButton_SWLap")->isEnabled());
    EXPECT_TRUE(control(w, "ZQ_CalcButton_SWReset")->isEnabled());
    screenshot(QStringLiteral("stopwatch_stopped"));

    clock->advanceMs(10'000);   // stopped time does not count
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    run(1'000);
    EXPECT_EQ(shown(), QStringLiteral("00:01:06:40"));

    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    pressKey(control(w, "ZQ_CalcButton_SWReset"));
    EXPECT_EQ(shown(), QStringLiteral("00:00:00:00"));
    EXPECT_FALSE(control(w, "ZQ_CalcButton_SWReset")->isEnabled());
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    run(3'600'000);
    EXPECT_EQ(shown(), QStringLiteral("01:00:00:00"));
}

// The time shown moves on every 10 ms of the clock while the stopwatch
// runs, and stands still once it is stopped.
TEST_F(Stopwatch, TicksEveryTenMillisecondsWhileRunning)
{
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    run(59'996);
    EXPECT_EQ(shown(), QStringLiteral("00:00:59:99"));   // the tick at 59.990 s
    run(4);
    EXPECT_EQ(shown(), QStringLiteral("00:01:00:00"));
    run(9);
    EXPECT_EQ(shown(), QStringLiteral("00:01:00:00"));
    run(1);
    EXPECT_EQ(shown(), QStringLiteral("00:01:00:01"));
    pressKey(control(w, "ZQ_CalcButton_SWStartStop"));
    run(5'000);
    EXPECT_EQ(shown(), QStringLiteral("00:01:00:01"));
}

}   // namespace
