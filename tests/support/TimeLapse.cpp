#include "TimeLapse.h"

#include "platform/Clock.h"

#include <QCoreApplication>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::int64_t> gMovedNs{0};

bool monotonic(clockid_t id)
{
    return id == CLOCK_MONOTONIC || id == CLOCK_MONOTONIC_RAW || id == CLOCK_MONOTONIC_COARSE || id == CLOCK_BOOTTIME;
}

}   // namespace

// Every caller in the program, Qt and GLib among them, reaches this one
// rather than the C library's: a definition in the program comes first.
// The system's clock is read by the system call itself, so nothing here
// depends on the order libraries are loaded in.
extern "C" int clock_gettime(clockid_t id, struct timespec* time) noexcept
{
    if (syscall(SYS_clock_gettime, id, time) != 0)
        return -1;
    if (monotonic(id)) {
        constexpr std::int64_t kNsPerS = 1'000'000'000;
        const std::int64_t ns = std::int64_t(time->tv_sec) * kNsPerS + time->tv_nsec + gMovedNs.load();
        time->tv_sec = ns / kNsPerS;
        time->tv_nsec = ns % kNsPerS;
    }
    return 0;
}

namespace TimeLapse {

void pass(std::int64_t ms, ManualClock& clock, int stepMs)
{
    for (std::int64_t gone = 0; gone < ms;) {
        const std::int64_t step = std::min<std::int64_t>(std::max(stepMs, 1), ms - gone);
        gMovedNs += step * 1'000'000;
        clock.advanceMs(step);
        QCoreApplication::processEvents();
        gone += step;
    }
    QCoreApplication::sendPostedEvents();
}

std::int64_t movedMs() { return gMovedNs.load() / 1'000'000; }

}   // namespace TimeLapse
