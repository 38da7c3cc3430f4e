// The window's length along one side when a pane is hidden or shown with
// proportional resizing.

#include "mainwindow/shell/PaneStep.h"

#include <gtest/gtest.h>

namespace {

// The designed lengths: the window with the stopwatch row and without it,
// with the tape and without it.
constexpr int kWithStopWatch = 356;
constexpr int kWithoutStopWatch = 324;
constexpr int kWithTape = 549;
constexpr int kWithoutTape = 289;

TEST(PaneStep, HidingAndShowingAgainGivesBackEveryLengthExactly)
{
    const struct {
        int shown;
        int hidden;
    } sides[] = {{kWithStopWatch, kWithoutStopWatch}, {kWithTape, kWithoutTape}};
    for (const auto& side : sides) {
        for (int start = 118; start <= 3000; ++start) {
            PaneStep step;
            int length = start;
            int firstHidden = -1;
            for (int cycle = 0; cycle < 25; ++cycle) {
                length = step.next(length, side.shown, side.hidden);
                step.settled(length);
                if (firstHidden < 0)
                    firstHidden = length;
                ASSERT_EQ(length, firstHidden) << start << " hidden, cycle " << cycle;
                length = step.next(length, side.hidden, side.shown);
                step.settled(length);
                ASSERT_EQ(length, start) << start << " shown, cycle " << cycle;
            }
        }
    }
}

TEST(PaneStep, TheStepIsThePanesDesignedSizeAtTheWindowsScale)
{
    const struct {
        int current, designedNow, designedWanted, next;
    } rows[] = {
        {356, kWithStopWatch, kWithoutStopWatch, 324},   // designed size: the pane's 32
        {712, kWithStopWatch, kWithoutStopWatch, 648},   // twice the size: 64
        {499, kWithStopWatch, kWithoutStopWatch, 454},   // 454.15
        {1098, kWithTape, kWithoutTape, 578},            // 520 narrower
        {732, kWithTape, kWithoutTape, 385},             // 385.33
        {385, kWithoutTape, kWithTape, 731},             // 731.37: no step before to go back to
    };
    for (const auto& r : rows) {
        PaneStep step;
        EXPECT_EQ(step.next(r.current, r.designedNow, r.designedWanted), r.next) << r.current;
    }
}

TEST(PaneStep, AResizeBetweenStepsTakesTheNewScale)
{
    PaneStep step;
    EXPECT_EQ(step.next(499, kWithStopWatch, kWithoutStopWatch), 454);
    step.settled(454);
    // The user makes the window 648 high with the pane hidden: twice the
    // designed size, so the pane comes back twice its height.
    EXPECT_EQ(step.next(648, kWithoutStopWatch, kWithStopWatch), 712);

    // A length the window could not take (held to its limits) is no step
    // to go back from.
    PaneStep held;
    EXPECT_EQ(held.next(499, kWithStopWatch, kWithoutStopWatch), 454);
    held.settled(460);
    EXPECT_EQ(held.next(460, kWithoutStopWatch, kWithStopWatch), 505);   // 460 * 356 / 324
}

}   // namespace
