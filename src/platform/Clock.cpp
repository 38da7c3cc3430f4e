#include "platform/Clock.h"

#include <chrono>

namespace {
std::unique_ptr<Clock>& slot()
{
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::instance() { return *slot(); }

void Clock::install(std::unique_ptr<Clock> clock)
{
    slot() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

std::int64_t SystemClock::microseconds() const
{
    using namespace std::chrono;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

ManualClock& ManualClock::installNew()
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock& ref = *clock;
    Clock::install(std::move(clock));
    return ref;
}
