#pragma once

// The clock that key guards, the stopwatch and the daily checks read, so
// tests can set time.  Clock::instance() is the system clock until a test
// installs a ManualClock.

#include <QDateTime>

#include <cstdint>
#include <memory>

class Clock {
public:
    virtual ~Clock() = default;
    static Clock& instance();
    static void install(std::unique_ptr<Clock> clock);   // nullptr: system clock

    // Monotonic microseconds since an arbitrary start (the stopwatch and the
    // 150 ms key guard).
    virtual std::int64_t microseconds() const = 0;
    // Local wall-clock date and time (status bar date, daily update check,
    // print footer).
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t microseconds() const override;
    QDateTime now() const override;
};

class ManualClock : public Clock {
public:
    std::int64_t micros = 1'000'000'000;   // start well away from zero
    QDateTime wallClock = QDateTime(QDate(2026, 1, 15), QTime(10, 30, 0));

    std::int64_t microseconds() const override { return micros; }
    QDateTime now() const override { return wallClock; }
    void advanceMs(std::int64_t ms) { micros += ms * 1000; wallClock = wallClock.addMSecs(ms); }

    static ManualClock& installNew();
};
