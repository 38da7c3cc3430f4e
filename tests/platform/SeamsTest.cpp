/*
 * Exercises the seams the program offers to tests: the application's reporter for exceptions
 * thrown from event handlers, a scripted dialog service that answers modal dialogs and popup menus
 * without blocking, and a manual clock that drives ClockTimer shots. Each installNew puts a fresh
 * instance in force in place of the previous one. Tests hand back what they changed, with
 * setReporter({}) or Clock::install(nullptr), so later tests start from the defaults again.
 */
#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "ScriptedDialogService.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// A widget whose click handler throws, as a failing key handler would.
class Throwing : public QPushButton {
public:
    Throwing()
    {
        // The throw happens inside Qt's delivery of the click signal, so the exception leaves the
        // mouse event's handling rather than the test body.
        connect(this, &QPushButton::clicked, this, [] { throw std::runtime_error("boom"); });
    }
};

}   // namespace

TEST(ExceptionBoundary, AnExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    QStringList reported;
    // The reporter collects messages instead of showing them; it captures a local, so it is
    // cleared at the end before that local goes away.
    AbacorApplication::setReporter([&](const QString& m) { reported << m; });
    Throwing button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains(QStringLiteral("boom")));
    // Still alive and still delivering events.
    bool ran = false;
    // A zero-delay shot only runs if the event loop still dispatches after the exception.
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, TestEnv::kPatienceMs));
    AbacorApplication::setReporter({});
}

TEST(ScriptedDialogs, DriveTheRealDialogWithoutBlocking)
{
    auto& dialogs = ScriptedDialogService::installNew();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Question"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Each scripted handler answers one dialog; the click reaches accept(), which ends the dialog
    // with Accepted.
    dialogs.dialogHandlers.push_back([ok](QDialog&) { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(DialogService::instance().execDialog(dialog), QDialog::Accepted);
    // The single handler was used up, so this run gets none and the dialog ends Rejected.
    EXPECT_EQ(DialogService::instance().execDialog(dialog), QDialog::Rejected);   // nothing scripted: closed
    // Every shown dialog is recorded by its window title, scripted or not.
    EXPECT_EQ(dialogs.dialogsShown, QStringList({"Question", "Question"}));
}

TEST(ScriptedDialogs, PopupMenusChooseByPath)
{
    auto& dialogs = ScriptedDialogService::installNew();
    QMenu menu;
    QMenu* sub = menu.addMenu(QStringLiteral("&Length"));
    QAction* feet = sub->addAction(QStringLiteral("Feet"));
    int triggered = 0;
    QObject::connect(feet, &QAction::triggered, [&] { ++triggered; });
    // The path is given by menu titles without the '&' mnemonic marker, here submenu "Length",
    // then item "Feet".
    dialogs.menuAnswers.push_back({"Length", "Feet"});
    EXPECT_EQ(DialogService::instance().popupMenu(menu, {}), feet);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(DialogService::instance().popupMenu(menu, {}), nullptr);
}

TEST(ManualClock, IsTheClockInForceUntilReplaced)
{
    ManualClock& clock = ManualClock::installNew();
    const auto start = Clock::instance().microseconds();
    clock.advanceMs(150);
    // 150 ms advanced is 150 × 1000 = 150000 microseconds.
    EXPECT_EQ(Clock::instance().microseconds() - start, 150000);
    Clock::install(nullptr);
    EXPECT_NE(&Clock::instance(), static_cast<Clock*>(&clock));
}

TEST(ClockTimer, AManualClockFiresDueShotsInOrderAtTheirMoment)
{
    ManualClock& clock = ManualClock::installNew();
    QStringList fired;
    QList<std::int64_t> at;
    const std::int64_t start = clock.micros;
    ClockTimer slow([&] {
        fired << "slow";
        at << clock.micros - start;
    });
    ClockTimer fast([&] {
        fired << "fast";
        at << clock.micros - start;
    });
    slow.start(100);
    fast.start(30);
    EXPECT_TRUE(slow.isActive());
    // The fast shot, due at 30 ms, fires inside this 99 ms step at exactly 30000 µs, and the slow
    // one, due at 100 ms, not yet.
    clock.advanceMs(99);
    EXPECT_EQ(fired, QStringList({"fast"}));
    // A shot fires once; afterwards its timer is no longer active.
    EXPECT_FALSE(fast.isActive());
    clock.advanceMs(1);
    EXPECT_EQ(fired, QStringList({"fast", "slow"}));
    EXPECT_EQ(at, QList<std::int64_t>({30'000, 100'000}));
    EXPECT_EQ(clock.micros - start, 100'000);
    Clock::install(nullptr);
}

TEST(ClockTimer, RestartingReplacesTheShotAndStoppingDropsIt)
{
    ManualClock& clock = ManualClock::installNew();
    int fired = 0;
    ClockTimer t([&] { ++fired; });
    t.start(2000);
    clock.advanceMs(1500);
    // Restarting at 1500 ms moves the due time to 1500 + 2000 = 3500; 1500 + 1999 = 3499 is still
    // short by one.
    t.start(2000);   // a digit typed in time: the pause starts again
    clock.advanceMs(1999);
    EXPECT_EQ(fired, 0);
    clock.advanceMs(1);
    EXPECT_EQ(fired, 1);
    t.start(10);
    t.stop();
    clock.advanceMs(100);
    EXPECT_EQ(fired, 1);
    {
        // Destroying a timer drops its pending shot.
        ClockTimer gone([&] { ++fired; });
        gone.start(10);
    }
    clock.advanceMs(100);
    EXPECT_EQ(fired, 1);
    Clock::install(nullptr);
}

TEST(ClockTimer, AShotMayDestroyItsTimerAndAReplacedClockDropsItsShots)
{
    ManualClock& clock = ManualClock::installNew();
    int fired = 0;
    std::unique_ptr<ClockTimer> self;
    self = std::make_unique<ClockTimer>([&] {
        ++fired;
        // The shot destroys its own timer, so nothing may touch the timer after the callback
        // returns.
        self.reset();
    });
    self->start(10);
    clock.advanceMs(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(self, nullptr);

    ClockTimer waiting([&] { ++fired; });
    waiting.start(10);
    // Installing a new clock replaces the old one, and its pending shots go with it.
    ManualClock& next = ManualClock::installNew();   // the old clock goes, with its shot
    EXPECT_FALSE(waiting.isActive());
    next.advanceMs(20);
    EXPECT_EQ(fired, 1);
    Clock::install(nullptr);
}

TEST(ClockTimer, TheSystemClockRunsItInTheEventLoop)
{
    // With the manual clock removed, the shot is due in real time and only runs while qWaitFor
    // spins the event loop.
    Clock::install(nullptr);
    bool fired = false;
    ClockTimer t([&] { fired = true; });
    t.start(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, TestEnv::kPatienceMs));
}
