// The single-window accessor: one window at a time, registered before its
// opening code runs, dropped when the opening fails.

#include "controls/SingleWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace {

// Checks a window holder that creates its window only when none is registered, runs the opening
// callback once, and then hands back that same window. The fixture resets the creation counter
// before each test and deletes any window still registered afterwards. The tests cover reuse, a
// request made from inside the opening callback, an opening that throws, and explicit release.
SingleWindow<QWidget> gAccessor;
// Counts factory calls, so a test can tell a reused window (count unchanged) from a newly made
// one.
int gMade = 0;

QWidget& accessor(const std::function<void(QWidget&)>& open)
{
    return gAccessor.instance(
        [] {
            ++gMade;
            return new QWidget();
        },
        open);
}

class SingleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { gMade = 0; }
    // Deleting a null pointer does nothing, so this also works when a test left no window
    // registered.
    void TearDown() override { delete gAccessor.existing(); }
};

}   // namespace

TEST_F(SingleWindowTest, HandsOutTheOpenWindowAndOpensItOnce)
{
    int opened = 0;
    EXPECT_EQ(gAccessor.existing(), nullptr);
    QWidget& first = accessor([&](QWidget&) { ++opened; });
    QWidget& again = accessor([&](QWidget&) { ++opened; });
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(gAccessor.existing(), &first);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gMade, 1);

    delete &first;   // a closed and destroyed window leaves the accessor
    EXPECT_EQ(gAccessor.existing(), nullptr);
    accessor([](QWidget&) {});
    EXPECT_EQ(gMade, 2);
}

TEST_F(SingleWindowTest, OpeningCodeThatAsksForTheWindowGetsTheSameOne)
{
    QWidget* seenInside = nullptr;
    // The inner request runs while the outer opening is still in progress; it must get the window
    // already registered and must not run its own opening callback.
    QWidget& w = accessor([&](QWidget&) { seenInside = &accessor([](QWidget&) { FAIL() << "opened twice"; }); });
    EXPECT_EQ(seenInside, &w);
    EXPECT_EQ(gMade, 1);
}

TEST_F(SingleWindowTest, AWindowWhoseOpeningFailsIsNotHandedOutAgain)
{
    QPointer<QWidget> failed;
    EXPECT_THROW(accessor([&](QWidget& w) {
                     failed = &w;
                     throw std::runtime_error("start-up failed");
                 }),
                 std::runtime_error);
    EXPECT_EQ(gAccessor.existing(), nullptr);
    // The failed window is expected to be queued for deferred deletion, so flushing those events
    // lets the QPointer see that it was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failed.isNull());

    QWidget& next = accessor([](QWidget&) {});
    EXPECT_EQ(gMade, 2);
    EXPECT_EQ(gAccessor.existing(), &next);
}

TEST_F(SingleWindowTest, AReleasedWindowIsNotHandedOutAgain)
{
    QWidget& closing = accessor([](QWidget&) {});
    QWidget other;
    gAccessor.release(&other);   // not the registered one: nothing changes
    EXPECT_EQ(gAccessor.existing(), &closing);
    gAccessor.release(&closing);
    EXPECT_EQ(gAccessor.existing(), nullptr);
    // Once released, the fixture can no longer see this window, so the test deletes it itself.
    delete &closing;
}
