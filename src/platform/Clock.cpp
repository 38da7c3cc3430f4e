#include "platform/Clock.h"

#include <QTimer>

#include <algorithm>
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

void Clock::scheduleTimer(ClockTimer& timer, int ms)
{
    if (!timer.qtimer_) {
        timer.qtimer_ = std::make_unique<QTimer>();
        timer.qtimer_->setSingleShot(true);
        QObject::connect(timer.qtimer_.get(), &QTimer::timeout, timer.qtimer_.get(), [&timer] { timer.fire(); });
    }
    timer.qtimer_->start(std::max(0, ms));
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
    for (const Pending& p : pending_)
        p.timer->manual_ = nullptr;
}

void ManualClock::scheduleTimer(ClockTimer& timer, int ms)
{
    cancel(timer);
    timer.manual_ = this;
    pending_.push_back({&timer, micros + std::int64_t(std::max(0, ms)) * 1000});
}

void ManualClock::cancel(ClockTimer& timer)
{
    std::erase_if(pending_, [&](const Pending& p) { return p.timer == &timer; });
    timer.manual_ = nullptr;
}

void ManualClock::advanceMs(std::int64_t ms)
{
    const std::int64_t target = micros + ms * 1000;
    auto moveTo = [this](std::int64_t when) {
        wallClock = wallClock.addMSecs((when - micros) / 1000);
        micros = when;
    };
    for (;;) {
        // The earliest due shot; of two due together, the one started first.
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->due <= target && (next == pending_.end() || it->due < next->due))
                next = it;
        if (next == pending_.end())
            break;
        ClockTimer* timer = next->timer;
        const std::int64_t due = next->due;
        pending_.erase(next);
        timer->manual_ = nullptr;
        moveTo(std::max(due, micros));
        timer->fire();
    }
    moveTo(target);
}

ManualClock& ManualClock::installNew()
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock& ref = *clock;
    Clock::install(std::move(clock));
    return ref;
}

// ---- ClockTimer ----

ClockTimer::ClockTimer(std::function<void()> action)
    : action_(std::move(action))
{
}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::start(int ms)
{
    stop();
    Clock::instance().scheduleTimer(*this, ms);
}

void ClockTimer::stop()
{
    if (qtimer_)
        qtimer_->stop();
    if (manual_)
        manual_->cancel(*this);
}

bool ClockTimer::isActive() const { return manual_ || (qtimer_ && qtimer_->isActive()); }

void ClockTimer::fire()
{
    // The action may destroy this timer: it runs on a copy.
    const std::function<void()> action = action_;
    if (action)
        action();
}

ClockTicker::ClockTicker(std::function<void()> action, QObject* parent)
    : QObject(parent), action_(std::move(action)), shot_([this] { tick(); })
{
}

void ClockTicker::start()
{
    active_ = true;
    shot_.start(interval_);
}

void ClockTicker::stop()
{
    active_ = false;
    shot_.stop();
}

void ClockTicker::tick()
{
    // The next shot first, so that an action that stops the ticker ends it.
    shot_.start(interval_);
    if (action_)
        action_();
}
