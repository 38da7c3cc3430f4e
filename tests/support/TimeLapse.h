#pragma once

// Time going by for a test program, without waiting for it.  Qt's timers
// (QTimer, QTimer::singleShot, QObject::startTimer, in every thread) run on
// the system's monotonic clock: a program that links this reads that clock
// through TimeLapse's own clock_gettime, which is the system's moved on by
// all the time let go by so far.  The program's ClockTimers run on the
// manual clock (Clock.h), moved on with it.  Nothing else changes: the wall
// clock of the system, file times and sleeps are the real ones, and a wait
// the system itself keeps to a deadline on the monotonic clock (a futex's,
// a condition variable's) runs that much longer.  The time Google Test
// gives for a test counts what was let go by.

#include <cstdint>

class ManualClock;

namespace TimeLapse {

// Lets `ms` go by in steps of `stepMs`: at each step both clocks move on,
// then the timers due by then run, and the events they post are handled.
void pass(std::int64_t ms, ManualClock& clock, int stepMs = 100);

// How far the monotonic clock has been moved on, in ms.
std::int64_t movedMs();

}   // namespace TimeLapse
