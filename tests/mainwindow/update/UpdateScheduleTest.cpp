// With update checks off, the calculator makes no check while it runs: the
// window comes up as the program brings it up, then 25 days and an hour go
// by for every timer it may have started (Qt's and its own clock's), and
// the update check's fetcher is never asked.  With a check due, the same
// watch sees the one check the window makes as it comes up.
//
// What the time let go by covers: first an hour in steps of 100 ms, so the
// window's 100 ms timer runs at every tick; then 2^31 - 1 ms (24.8 days) in
// steps of a minute, the longest wait a QTimer, QObject::startTimer or a
// ClockTimer takes (an int of milliseconds).  So every timer started as the
// window comes up runs, however long it waits, and so does every timer
// those start in turn, within a minute of its time, while the 25 days last;
// in them the 100 ms timer runs once a step.

#include "TimeLapse.h"
#include "WindowTestKit.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/update/HttpFetcher.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace {

// Counts the fetches of the update check; none reaches the network, and
// none is answered.
class CountingFetcher : public HttpFetcher {
public:
    int fetches = 0;
    Reply get(const QUrl&, int) override
    {
        ++fetches;
        return Reply{0, {}, QStringLiteral("no network here")};
    }
    void getLater(const QUrl&, QObject*, Done, int) override { ++fetches; }
};

class UpdateSchedule : public WindowTest {
protected:
    void TearDown() override
    {
        HttpFetcher::install(nullptr);
        WindowTest::TearDown();
    }

    // Brings the calculator up as the program does, with `checks` as the
    // setting and `lastChecked` as the day of the last check ("" for none),
    // at `start` on the clock; lets the time go by; the fetches made.
    int fetchesWhileItRuns(const QString& checks, const QString& lastChecked, const QDateTime& start)
    {
        clock->wallClock = start;
        setPref(QStringLiteral("CheckForUpdates"), checks);
        if (!lastChecked.isEmpty())
            setPref(QStringLiteral("UpdateLastChecked"), lastChecked);
        auto owned = std::make_unique<CountingFetcher>();
        CountingFetcher& fetcher = *owned;
        HttpFetcher::install(std::move(owned));
        Window_Main::ShowInFront();
        TimeLapse::pass(kHourMs, *clock);
        TimeLapse::pass(kLongestWaitMs, *clock, kMinuteMs);
        return fetcher.fetches;
    }

    static constexpr int kMinuteMs = 60 * 1000;
    static constexpr int kHourMs = 60 * kMinuteMs;
    static constexpr std::int64_t kLongestWaitMs = std::numeric_limits<int>::max();
};

TEST_F(UpdateSchedule, ChecksOffMakeNoCheckInTheCalculatorsFirst25Days)
{
    const struct {
        const char* what;
        QString lastChecked;
        QDateTime start;
    } rows[] = {
        {"never checked", QString(), QDateTime(QDate(2026, 1, 15), QTime(10, 30))},
        {"last checked long ago", QStringLiteral("2000-01-01"), QDateTime(QDate(2026, 1, 15), QTime(10, 30))},
        {"running past midnight", QStringLiteral("2026-01-15"), QDateTime(QDate(2026, 1, 15), QTime(23, 30))},
    };
    bool first = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        EXPECT_EQ(fetchesWhileItRuns(QStringLiteral("False"), row.lastChecked, row.start), 0);
        EXPECT_EQ(pref(QStringLiteral("UpdateLastChecked")),
                  row.lastChecked.isEmpty() ? QStringLiteral("<missing>") : row.lastChecked);
    }
}

TEST_F(UpdateSchedule, ACheckDueIsSeenOnce)
{
    const QDateTime start(QDate(2026, 3, 9), QTime(8, 0));
    EXPECT_EQ(fetchesWhileItRuns(QStringLiteral("True"), QStringLiteral("2026-03-08"), start), 1);
    EXPECT_EQ(pref(QStringLiteral("UpdateLastChecked")), QStringLiteral("2026-03-09"));
}

}   // namespace
