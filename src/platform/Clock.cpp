/*
 * Gives the system clock's readings and runs single-shot timers either on a QTimer in the event
 * loop or on a ManualClock's pending list. A ClockTimer hands itself to Clock::instance() on each
 * start. The default clock makes one QTimer per timer on first use, and that timer owns it.
 * ManualClock records a due time and fires only inside advanceMs. ClockTicker repeats by
 * restarting its ClockTimer on every tick.
 */
#include "platform/Clock.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

void Clock::scheduleTimer(ClockTimer& timer, int ms)
{
    if (!timer.mQTimer) {
        timer.mQTimer = std::make_unique<QTimer>();
        timer.mQTimer->setSingleShot(true);
        // The QTimer is the connection's context and is owned by the timer, so capturing the timer
        // by reference cannot outlive it.
        QObject::connect(timer.mQTimer.get(), &QTimer::timeout, timer.mQTimer.get(), [&timer] { timer.fire(); });
    }
    timer.mQTimer->start(std::max(0, ms));
}

std::int64_t SystemClock::microseconds() const
{
    using namespace std::chrono;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

// ---- ManualClock ----

ManualClock::~ManualClock()
{
    // Timers that outlive this clock forget it, so their later stop() does not call into a
    // destroyed clock.
    for (const Pending& p : mPending)
        p.timer->mManual = nullptr;
}

void ManualClock::scheduleTimer(ClockTimer& timer, int ms)
{
    // Cancelling first makes a restart replace the earlier shot instead of adding a second one.
    cancel(timer);
    timer.mManual = this;
    // Example: micros 1,000,000,000 and ms 150 give a due time of 1,000,150,000; a negative ms
    // counts as 0.
    mPending.push_back({&timer, micros + std::int64_t(std::max(0, ms)) * 1000});
}

void ManualClock::cancel(ClockTimer& timer)
{
    std::erase_if(mPending, [&](const Pending& p) { return p.timer == &timer; });
    timer.mManual = nullptr;
}

void ManualClock::advanceMs(std::int64_t ms)
{
    const std::int64_t target = micros + ms * 1000;
    auto moveTo = [this](std::int64_t when) {
        // The wall clock moves in whole milliseconds: the integer division drops any leftover
        // microseconds.
        wallClock = wallClock.addMSecs((when - micros) / 1000);
        micros = when;
    };
    for (;;) {
        // The earliest due shot; of two due together, the one started first.
        auto next = mPending.end();
        // The strict < keeps the first-appended of equal due times, which is the order they were
        // started.
        for (auto it = mPending.begin(); it != mPending.end(); ++it)
            if (it->due <= target && (next == mPending.end() || it->due < next->due))
                next = it;
        if (next == mPending.end())
            break;
        ClockTimer* timer = next->timer;
        const std::int64_t due = next->due;
        mPending.erase(next);
        // Cleared before firing, so an action that restarts this timer adds a new entry, and that
        // entry fires in this same advance if it falls due by the target.
        timer->mManual = nullptr;
        moveTo(std::max(due, micros));
        timer->fire();
    }
    moveTo(target);
}

// ---- ClockTimer ----

ClockTimer::ClockTimer(std::function<void()> action) : mAction(std::move(action)) {}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::start(int ms)
{
    stop();
    Clock::instance().scheduleTimer(*this, ms);
}

void ClockTimer::stop()
{
    if (mQTimer)
        mQTimer->stop();
    if (mManual)
        mManual->cancel(*this);
}

// mManual is non-null exactly while a manual shot is pending.
bool ClockTimer::isActive() const { return mManual || (mQTimer && mQTimer->isActive()); }

void ClockTimer::fire()
{
    // The action may destroy this timer: it runs on a copy.
    const std::function<void()> action = mAction;
    if (action)
        action();
}

ClockTicker::ClockTicker(std::function<void()> action, QObject* parent)
    : QObject(parent), mAction(std::move(action)), mShot([this] { tick(); })
{
}

void ClockTicker::start()
{
    mActive = true;
    mShot.start(mInterval);
}

void ClockTicker::stop()
{
    mActive = false;
    mShot.stop();
}

void ClockTicker::tick()
{
    // The next shot first, so that an action that stops the ticker ends it.
    mShot.start(mInterval);
    if (mAction)
        mAction();
}
