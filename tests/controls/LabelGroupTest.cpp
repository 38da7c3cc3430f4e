// The bordered label and the group box.

#include "ControlsTestUtil.h"

#include "controls/ZQ_Group.h"
#include "controls/ZQ_Label.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ControlsTest;

namespace {

// Host background colour; finding it inside a control shows the control left that pixel unpainted.
constexpr QRgb kBehind = 0x123456;

// Shared fixture: a 400 by 200 host filling itself with kBehind, on which the label and group
// tests place their controls.
class OnHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 200);
        host.setAutoFillBackground(true);
        QPalette p = host.palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kBehind));
        host.setPalette(p);
    }
    QWidget host;
};

using LabelTest = OnHost;

TEST_F(LabelTest, FramesTheTextAndLeavesTheInsideUnfilled)
{
    auto* label = new ZQ_Label(&host);
    label->setGeometry(10, 10, 148, 24);
    label->BorderWidth = 2;
    label->Event_Open();
    QSignalSpy painted(label, &ZQ_Label::Paint);
    const QImage image = render(host);
    EXPECT_GE(painted.count(), 1) << "an empty label still raises Paint";
    // With BorderWidth 2 on a 148 by 24 label at (10, 10), columns 10, 11, 156, 157 and rows 10,
    // 11, 32, 33 carry the frame colour 0x474747, and x 12 or y 12 already shows the host.
    for (int i : {0, 1}) {
        EXPECT_EQ(rgbAt(image, 10 + i, 20), 0x474747u);
        EXPECT_EQ(rgbAt(image, 10 + 147 - i, 20), 0x474747u);
        EXPECT_EQ(rgbAt(image, 50, 10 + i), 0x474747u);
        EXPECT_EQ(rgbAt(image, 50, 10 + 23 - i), 0x474747u);
    }
    EXPECT_EQ(rgbAt(image, 12, 20), kBehind);
    EXPECT_EQ(rgbAt(image, 50, 12), kBehind);
}

TEST_F(LabelTest, TextIsStoredAsGivenAndDrawnInTheAppearanceColour)
{
    auto* label = new ZQ_Label(&host);
    label->setGeometry(10, 10, 148, 24);
    const QString text = QStringLiteral("  $1,234.50 ");
    label->setText(text);
    EXPECT_EQ(label->Text(), text);

    auto textColours = [&] {
        // Accepts either text colour inside the frame, so after the dark scope ends it shows only
        // that some text is still drawn.
        return boxOf(render(*label), QRect(2, 2, 144, 20), [](QRgb c) { return c == 0x303030 || c == 0xDCDCDC; });
    };
    EXPECT_TRUE(containsColour(render(*label), 0x303030));
    {
        // The dark appearance holds only while this object lives.
        DarkAppearance dark;
        const QImage image = render(*label);
        EXPECT_TRUE(containsColour(image, 0xDCDCDC));
        EXPECT_FALSE(containsColour(image, 0x303030));
        EXPECT_EQ(rgbAt(image, 0, 5), 0x474747u) << "the frame keeps BorderColor";
    }
    EXPECT_FALSE(textColours().isEmpty());
}

TEST_F(LabelTest, LongTextShrinksBetweenTheMarginsAndNeverStartsLeftOfThem)
{
    auto* label = new ZQ_Label(&host);
    label->setGeometry(10, 10, 148, 24);
    label->setText(QStringLiteral("Total of 360 Payments: $1,234,567,890.12"));
    // Any pixel that is neither host nor frame counts as text.
    auto isText = [](QRgb c) { return c != kBehind && c != 0x474747; };
    // For alignments 0 to 2, the text's box must stay at least 6 pixels inside each side of the
    // 148-wide label, from x 6 to x 142.
    for (int align : {0, 1, 2}) {
        label->TextAlign = align;
        const QRect box = boxOf(render(*label), QRect(1, 1, 146, 22), isText);
        ASSERT_FALSE(box.isEmpty()) << align;
        EXPECT_GE(box.left(), 6) << align;
        EXPECT_LE(box.right(), 148 - 6) << align;
    }
    label->TextAlign = 3;
    label->setText(QStringLiteral("8"));
    const QRect box = boxOf(render(*label), QRect(1, 1, 146, 22), isText);
    EXPECT_LE(box.left(), 3) << "alignment 3 ignores the margin";
}

using GroupTest = OnHost;

// Event_Open records the designed 100 by 50 size; at twice that size the 2-pixel border draws 4
// pixels wide (x 10 to 13 and 206 to 209, y 10 to 13) with x 14 showing the host, so the border
// scales with the ratio to the designed size.
TEST_F(GroupTest, FramesAtItsDesignedSizeAndStretchesWithIt)
{
    auto* group = new ZQ_Group(&host);
    group->setGeometry(10, 10, 100, 50);
    group->BorderWidth = 2;
    group->BorderColor = QColor(0xFF, 0x80, 0x00);
    group->Event_Open();
    EXPECT_EQ(group->orgWidth, 100);
    EXPECT_EQ(group->orgHeight, 50);

    QImage image = render(host);
    EXPECT_EQ(rgbAt(image, 11, 30), 0xFF8000u);
    EXPECT_EQ(rgbAt(image, 12, 30), kBehind) << "nothing drawn inside";
    EXPECT_EQ(rgbAt(image, 60, 35), kBehind);

    group->resize(200, 100);   // the window grew to twice its size
    image = render(host);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rgbAt(image, 10 + i, 60), 0xFF8000u) << "left " << i;
        EXPECT_EQ(rgbAt(image, 10 + 199 - i, 60), 0xFF8000u) << "right " << i;
        EXPECT_EQ(rgbAt(image, 100, 10 + i), 0xFF8000u) << "top " << i;
    }
    EXPECT_EQ(rgbAt(image, 14, 60), kBehind);
}

TEST_F(GroupTest, ZeroDesignedSizeStillPaintsAndAnUnopenedGroupDrawsAtItsOwnSize)
{
    auto* zero = new ZQ_Group(&host);
    zero->setGeometry(10, 10, 0, 0);
    zero->Event_Open();
    zero->resize(20, 20);
    render(host);
    // A designed size of 0 by 0 is stored as 1 by 1, and painting at 20 by 20 still completes.
    EXPECT_EQ(zero->orgWidth, 1);
    EXPECT_EQ(zero->orgHeight, 1);

    auto* unopened = new ZQ_Group(&host);
    unopened->setGeometry(200, 10, 100, 50);
    const QImage image = render(host);
    // Without Event_Open the group draws a 1-pixel frame of 0x474747 at its own geometry.
    EXPECT_EQ(rgbAt(image, 200, 30), 0x474747u);
    EXPECT_EQ(rgbAt(image, 201, 30), kBehind);
}

TEST_F(GroupTest, ControlsInsideTheGroupStillGetTheirClicks)
{
    auto* group = new ZQ_Group(&host);
    group->setGeometry(10, 10, 200, 100);
    group->Event_Open();
    auto* inside = new QPushButton(QStringLiteral("In"), group);
    inside->setGeometry(10, 10, 60, 22);
    host.show();
    QSignalSpy clicks(inside, &QPushButton::clicked);
    // The click goes to the native window at (25, 25), the group's offset plus the button's plus
    // 5, so it passes through the window system's hit testing and reaches the button inside the
    // group.
    QTest::mouseClick(host.window()->windowHandle(), Qt::LeftButton, {}, QPoint(10 + 10 + 5, 10 + 10 + 5));
    EXPECT_EQ(clicks.count(), 1);
}

}   // namespace
