// The resizing layer: proportional rescaling of recorded layouts and the
// edge locks of fixed-size mode.

#include "controls/EdgeLocks.h"
#include "controls/RubberViews.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace {

// scaleRect scales the edges and takes the size as the difference of the rounded edges: for (3,
// 87, 33, 24) at 0.5, x 1.5 rounds to 2 and 18 stays 18, giving width 16, where halving the width
// alone would round 16.5 to 17.
TEST(RubberViews, ScalesEdgesSoNeighboursKeepTheirGaps)
{
    // clang-format off
    const struct { QRect r; double kx; double ky; QRect want; } rows[] = {
        {{97, 149, 45, 28}, 2, 2, {194, 298, 90, 56}},
        {{97, 149, 45, 28}, 1, 1, {97, 149, 45, 28}},
        {{3, 87, 33, 24}, 0.5, 0.5, {2, 44, 16, 12}},     // edges 1.5 to 18 and 43.5 to 55.5
        {{-41, 117, 27, 22}, 2, 1, {-82, 117, 54, 22}},
        {{10, 10, 0, 0}, 3, 3, {30, 30, 0, 0}},
    };
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(RubberViews::scaleRect(r.r, r.kx, r.ky), r.want);
    // Two keys side by side at a scale that makes fractions touch neither.
    const QRect a = RubberViews::scaleRect({3, 0, 45, 28}, 1.37, 1.37);
    const QRect b = RubberViews::scaleRect({50, 0, 45, 28}, 1.37, 1.37);
    // The right edge of a is 48 × 1.37 = 65.76, which rounds to 66, and the left edge of b is 50 ×
    // 1.37 = 68.5, which rounds to 69, so the gap is 3.
    EXPECT_EQ(b.left() - (a.left() + a.width()), 3);
}

// Only the panel and the child have object names; the child uses a 10-pixel font so the rescaled
// text size can be read exactly.
class RubberWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        panel = new QWidget(&window);
        panel->setObjectName("panel");
        panel->setGeometry(10, 20, 100, 50);
        child = new QLabel(panel);
        child->setObjectName("child");
        child->setGeometry(5, 5, 40, 20);   // (15, 25) in the window
        QFont f = child->font();
        f.setPixelSize(10);
        child->setFont(f);
        unnamed = new QWidget(&window);
        unnamed->setGeometry(0, 0, 10, 10);
    }

    QWidget window;
    QWidget* panel = nullptr;
    QLabel* child = nullptr;
    QWidget* unnamed = nullptr;
};

// Init records the window's size and each named widget's rect in window coordinates; at 400 by 300
// the factors are 2 and 3, so the child's (15, 25, 40, 20) becomes (30, 75, 80, 60), placed at
// (10, 15) inside the panel's new (20, 60).
TEST_F(RubberWindow, RescalesNestedControlsAndTheirText)
{
    RubberViews views;
    views.Init(&window);
    EXPECT_EQ(views.referenceSize(), QSize(200, 100));
    EXPECT_EQ(views.recordedRect(child), QRect(15, 25, 40, 20));
    window.resize(400, 300);
    views.SizAll(&window);
    EXPECT_EQ(panel->geometry(), QRect(20, 60, 200, 150));
    EXPECT_EQ(child->geometry(), QRect(10, 15, 80, 60));   // (30, 75) in the window
    EXPECT_EQ(child->font().pixelSize(), 20);              // the smaller factor
    EXPECT_EQ(unnamed->geometry(), QRect(0, 0, 10, 10)) << "unnamed widgets are not recorded";
    EXPECT_EQ(views.rememberedWindow(), &window);

    // Back at the recorded size, every rect and the font return to their first values.
    window.resize(200, 100);
    views.SizAllForGood(&window);
    EXPECT_EQ(child->geometry(), QRect(5, 5, 40, 20));
    EXPECT_EQ(child->font().pixelSize(), 10);
}

TEST_F(RubberWindow, AnInactiveLayoutIgnoresRescaling)
{
    RubberViews views;
    // Against a reference of 100 by 50 the 200 by 100 window is twice as big, so once active the
    // panel doubles from (10, 20, 100, 50).
    views.Init(&window, 100, 50);   // recorded as if the window were half as big
    views.Inactive = true;
    views.SizAll(&window);
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 100, 50));
    views.Inactive = false;
    views.SizAll(&window);
    EXPECT_EQ(panel->geometry(), QRect(20, 40, 200, 100));
}

TEST_F(RubberWindow, TextSizeGoesThroughTheGivenAccess)
{
    double seen = 0;
    RubberViews views;
    views.setControls({child});
    // The getter reports 7 for every control and the setter records what it is given; at 300 by
    // 150 both factors are 1.5, so 7 × 1.5 = 10.5.
    views.setTextSizeAccess([](QWidget*) { return 7.0; }, [&seen](QWidget*, double s) { seen = s; });
    views.Init(&window);
    window.resize(300, 150);
    views.SizAll(&window);
    EXPECT_DOUBLE_EQ(seen, 10.5);
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 100, 50)) << "only the given controls are recorded";
}

// At the design size the rect's right gap is 549 − 494 = 55 and its bottom gap is 356 − 26 = 330;
// a right lock at width 649 puts x at 649 − 55 − 65 = 529, left and right locks stretch it to 165,
// a bottom lock at height 324 moves y to −31, and a size pushed below zero ends at 0.
TEST(EdgeLocks, LockedEdgesKeepTheirDistance)
{
    using E = EdgeLocks;
    const QSize design(549, 356);
    const QRect r(429, 1, 65, 25);
    // clang-format off
    const struct { int locks; QSize parent; QRect want; } rows[] = {
        {E::LockLeft | E::LockTop, {649, 356}, {429, 1, 65, 25}},
        {E::LockTop | E::LockRight, {649, 356}, {529, 1, 65, 25}},
        {E::LockLeft | E::LockTop | E::LockRight, {649, 356}, {429, 1, 165, 25}},
        {E::LockLeft | E::LockBottom, {549, 324}, {429, -31, 65, 25}},
        {E::LockLeft | E::LockTop | E::LockBottom, {549, 324}, {429, 1, 65, 0}},
        {E::LockLeft | E::LockTop | E::LockRight, {289, 356}, {429, 1, 0, 25}},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(EdgeLocks::lockedRect(r, design, row.parent, row.locks), row.want) << row.locks;
}

TEST(EdgeLocks, ChildrenFollowTheirParentsNewSize)
{
    QWidget root;
    auto* bar = new QWidget(&root);
    bar->setGeometry(0, 334, 549, 22);
    auto* date = new QWidget(bar);
    date->setGeometry(476, 1, 70, 20);
    EdgeLocks locks;
    locks.add(bar, EdgeLocks::LockLeft | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    locks.add(date, EdgeLocks::LockLeft | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    // The gaps of date are taken inside bar, so the growth of bar from 549 to 649 widens date from
    // 70 to 170 while its right gap stays 3.
    locks.captureDesign(&root, QSize(549, 356));
    locks.apply(&root, QSize(649, 324));
    EXPECT_EQ(bar->geometry(), QRect(0, 302, 649, 22));
    EXPECT_EQ(date->geometry(), QRect(476, 1, 170, 20));
    locks.apply(&root, QSize(549, 356));
    EXPECT_EQ(date->geometry(), QRect(476, 1, 70, 20));
}

}   // namespace
