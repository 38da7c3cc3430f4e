#pragma once

// The clock that key guards, the stopwatch, the daily checks and the
// single-shot timers of the date field read, so tests can set time.
// Clock::instance() is the system clock until a test installs a ManualClock
// (Seam.h).

#include "platform/Seam.h"

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ClockTimer;
class ManualClock;
class QTimer;
class SystemClock;

class Clock : public Seam<Clock, SystemClock> {
public:
    virtual ~Clock() = default;

    // Monotonic microseconds since an arbitrary start (the stopwatch and the
    // 150 ms key guard).
    virtual std::int64_t microseconds() const = 0;
    // Local wall-clock date and time (status bar date, daily update check,
    // print footer).
    virtual QDateTime now() const = 0;

    // Starts `timer`'s single shot `ms` from now.  The default runs it on a
    // QTimer in the event loop; a ManualClock fires it in advanceMs.
    virtual void scheduleTimer(ClockTimer& timer, int ms);
};

class SystemClock : public Clock {
public:
    std::int64_t microseconds() const override;
    QDateTime now() const override;
};

class ManualClock : public Clock {
public:
    ~ManualClock() override;

    std::int64_t micros = 1'000'000'000;   // start well away from zero
    QDateTime wallClock = QDateTime(QDate(2026, 1, 15), QTime(10, 30, 0));

    std::int64_t microseconds() const override { return micros; }
    QDateTime now() const override { return wallClock; }
    void scheduleTimer(ClockTimer& timer, int ms) override;

    // Moves both clocks on by `ms`, firing every timer that falls due on the
    // way, in the order they fall due, with the clocks set to that moment.
    void advanceMs(std::int64_t ms);

    static ManualClock& installNew() { return Clock::installNew<ManualClock>(); }

private:
    friend class ClockTimer;
    void cancel(ClockTimer& timer);

    struct Pending {
        ClockTimer* timer;
        std::int64_t due;
    };
    std::vector<Pending> mPending;
};

// A single-shot timer on the clock in force when it is started.  Starting it
// again replaces the pending shot; stopping or destroying it drops the shot.
class ClockTimer {
public:
    explicit ClockTimer(std::function<void()> action);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void start(int ms);
    void stop();
    bool isActive() const;

private:
    friend class Clock;
    friend class ManualClock;
    void fire();

    std::function<void()> mAction;
    std::unique_ptr<QTimer> mQTimer;   // the shot of the default clock
    ManualClock* mManual = nullptr;    // the manual clock holding the shot
};

// A timer that fires every `interval` ms on the clock in force while it runs,
// until stopped; a QObject so that a window can keep it among its named
// controls.  Each shot is a ClockTimer, so a ManualClock runs its ticks.
class ClockTicker : public QObject {
    Q_OBJECT

public:
    ClockTicker(std::function<void()> action, QObject* parent = nullptr);

    void setInterval(int ms) { mInterval = ms; }
    int interval() const { return mInterval; }
    void start();
    void stop();
    bool isActive() const { return mActive; }

private:
    void tick();

    std::function<void()> mAction;
    ClockTimer mShot;
    int mInterval = 0;
    bool mActive = false;
};
