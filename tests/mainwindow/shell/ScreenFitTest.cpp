// Where the main window opens on a screen of a given free area.

#include "mainwindow/shell/ScreenFit.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(ScreenFit, ShrinksToTheScreenCentresAndKeepsTheMinimum)
{
    // The expected rectangles centre in the free area with halves dropped: for "fits", x = (1600 −
    // 549) / 2 = 525 and y = (1000 − 375) / 2 = 312; on the second screen, x = 1600 + (1280 − 800)
    // / 2 = 1840.
    const QRect laptop(0, 0, 1600, 1000);
    // A wanted size under this, negative included, grows to it, and 183 × 137 centred gives 708,
    // 431; on a screen smaller than it, the minimum still wins and the window sits at the room's
    // corner.
    const QSize minimum(183, 137);
    const struct {
        const char* name;
        QSize wanted;
        QRect room;
        QRect placed;
    } cases[] = {
        {"fits: centred", {549, 375}, laptop, {525, 312, 549, 375}},
        {"a big monitor's size", {5000, 4019}, laptop, {0, 0, 1600, 1000}},
        {"too wide only", {3000, 500}, laptop, {0, 250, 1600, 500}},
        {"below the minimum", {10, 10}, laptop, {708, 431, 183, 137}},
        {"negative", {-50, -1}, laptop, {708, 431, 183, 137}},
        {"a panel at the top", {5000, 4019}, {0, 30, 1600, 970}, {0, 30, 1600, 970}},
        {"a second screen", {800, 600}, {1600, 0, 1280, 1024}, {1840, 212, 800, 600}},
        {"a screen below the minimum", {549, 375}, {0, 0, 100, 100}, {0, 0, 183, 137}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenFit::place(c.wanted, minimum, c.room), c.placed) << c.name;
}

}   // namespace
