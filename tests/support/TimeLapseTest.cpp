// TimeLapse: every kind of timer runs as the time it waits for goes by, and
// not before, with no wait for the time itself.

#include "TimeLapse.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QTimerEvent>

namespace {

// A timer of QObject::startTimer: says when it ran, and stops.
class TimedObject : public QObject {
public:
    explicit TimedObject(QStringList& ran) : mRan(ran) {}

protected:
    void timerEvent(QTimerEvent* event) override
    {
        killTimer(event->timerId());
        mRan << QStringLiteral("startTimer");
    }

private:
    QStringList& mRan;
};

TEST(TimeLapse, EveryKindOfTimerRunsOnceItsTimeHasGoneBy)
{
    ManualClock& clock = ManualClock::installNew();
    QStringList ran;
    QObject context;
    int ticks = 0;
    // Two single shots, the second started by the first; one on the
    // program's clock; one with no context; a repeating timer; a timer of
    // an object of its own.
    QTimer::singleShot(60'000, &context, [&] {
        ran << QStringLiteral("singleShot 60 s");
        QTimer::singleShot(60'000, &context, [&] { ran << QStringLiteral("singleShot 60 s + 60 s"); });
    });
    ClockTimer onTheClock([&] { ran << QStringLiteral("ClockTimer 30 s"); });
    onTheClock.start(30'000);
    QTimer::singleShot(90'000, [&] { ran << QStringLiteral("singleShot 90 s, no context"); });
    QTimer repeating;
    QObject::connect(&repeating, &QTimer::timeout, [&] { ++ticks; });
    repeating.start(10'000);
    TimedObject object(ran);
    object.startTimer(150'000);
    const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const std::int64_t movedBefore = TimeLapse::movedMs();

    // Qt's timers are coarse (each may run up to 5 % of its wait early or
    // late), and the real time the steps take adds to the time let go by:
    // each timer is looked at well apart from the others.
    TimeLapse::pass(45'000, clock);
    EXPECT_EQ(ran, QStringList{QStringLiteral("ClockTimer 30 s")});
    TimeLapse::pass(135'000, clock);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ClockTimer 30 s"), QStringLiteral("singleShot 60 s"),
                                QStringLiteral("singleShot 90 s, no context"), QStringLiteral("singleShot 60 s + 60 s"),
                                QStringLiteral("startTimer")}));
    // Each ten seconds that went by ran the repeating timer.
    EXPECT_GE(ticks, 17);
    EXPECT_EQ(TimeLapse::movedMs() - movedBefore, 180'000);
    // The program's own measure of time moved on with it.
    EXPECT_GE(since.elapsed(), 180'000);
    Clock::install(nullptr);
}

}   // namespace
