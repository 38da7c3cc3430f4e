// The calculator key on a screen with two device pixels per point (the test
// runs with QT_SCALE_FACTOR=2): a rounded shadowed face leaves 1.5 points of
// frame at the right and bottom instead of 2.

#include "ControlsTestUtil.h"

#include "controls/ZQ_CalcButton.h"

#include <gtest/gtest.h>

using namespace ControlsTest;

TEST(CalcButtonHiDpi, RoundedShadowLeavesOneAndAHalfPoints)
{
    QWidget host;
    host.resize(100, 60);
    auto* key = new ZQ_CalcButton(&host);
    key->setGeometry(0, 0, 60, 40);
    key->Arc = 10;
    key->setText(QString());
    host.show();
    ASSERT_DOUBLE_EQ(key->devicePixelRatioF(), 2.0);

    const QImage image = render(*key);
    ASSERT_EQ(image.width(), 120);
    const int midY = 40;
    // Face from device pixel 2 to 2 * (1 + 60 - 2.5) = 117; frame beyond.
    EXPECT_EQ(rgbAt(image, 116, midY), 0x666666u);
    for (int x = 117; x < 120; ++x)
        EXPECT_EQ(rgbAt(image, x, midY), 0xCCCCCCu) << x;
    EXPECT_EQ(rgbAt(image, 60, 76), 0x666666u);
    for (int y = 77; y < 80; ++y)
        EXPECT_EQ(rgbAt(image, 60, y), 0xCCCCCCu) << y;
}
