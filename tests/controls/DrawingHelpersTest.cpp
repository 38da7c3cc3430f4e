// Background painting, gradients and pictures.

#include "ControlsTestUtil.h"

#include "controls/ImagesX.h"
#include "controls/sbExtendsGraphics.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

using namespace ControlsTest;

namespace {

// The image is first filled with a marker colour, so any pixel a helper leaves unpainted still
// shows 0x123456.
QImage paintArea(const QSize& size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    QPainter g(&image);
    paint(g);
    return image;
}

TEST(GradientFill, VerticalRowsStepByOneAndStopShortOfTheEndColour)
{
    const QImage image = paintArea(QSize(7, 30), [](QPainter& g) {
        // Style 0 runs from top to bottom, and row t gets 0x1E * t / 30, which is t per channel.
        // Row 29 is therefore 0x1D, one step short of the end colour.
        sbExtendsGraphics::GradientFill(g, QSize(7, 30), 0, QColor(0, 0, 0), QColor(0x1E, 0x1E, 0x1E));
    });
    for (int t = 0; t < 30; ++t)
        for (int x : {0, 3, 6})
            EXPECT_EQ(rgbAt(image, x, t), 0x010101u * t) << "row " << t;
    EXPECT_EQ(rgbAt(image, 0, 29), 0x1D1D1Du);
}

TEST(GradientFill, AnyOtherStyleRunsLeftToRight)
{
    // Styles 1, 7 and -1 all give the left-to-right fill, so any style other than 0 is expected to
    // run horizontally.
    for (int style : {1, 7, -1}) {
        const QImage image = paintArea(QSize(4, 3), [style](QPainter& g) {
            sbExtendsGraphics::GradientFill(g, QSize(4, 3), style, QColor(0, 0, 0), QColor(0x40, 0x80, 0xFF));
        });
        // Column t: Int(c * t / 4).
        const QRgb expected[4] = {0x000000, 0x10203F, 0x20407F, 0x3060BF};
        // For column 3, the channels are 0x40 * 3 / 4 = 0x30, 0x80 * 3 / 4 = 0x60 and 255 * 3 / 4
        // = 191 = 0xBF, which gives 0x3060BF.
        for (int t = 0; t < 4; ++t)
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(rgbAt(image, t, y), expected[t]) << "style " << style << " column " << t;
    }
}

TEST(GradientFill, AnAreaWithoutLinesDrawsNothing)
{
    // A zero or negative width or height, in either style, must leave every pixel as the marker
    // fill.
    for (const QSize size : {QSize(5, 0), QSize(0, 5), QSize(0, 0), QSize(-3, 4)}) {
        for (int style : {0, 1}) {
            const QImage before = paintArea(QSize(5, 5), [](QPainter&) {});
            const QImage after = paintArea(QSize(5, 5), [&](QPainter& g) {
                sbExtendsGraphics::GradientFill(g, size, style, Qt::black, Qt::white);
            });
            EXPECT_EQ(after, before);
        }
    }
}

TEST(DrawBackground, OneColourWhenBothAreEqualAndTheBorderOnTheOutermostPixels)
{
    // With both colours equal and no border, every pixel is that one colour.
    const QImage plain = paintArea(QSize(6, 5), [](QPainter& g) {
        sbExtendsGraphics::DrawBackground(g, QSize(6, 5), QColor(0x11, 0x22, 0x33), QColor(0x11, 0x22, 0x33), false,
                                          Qt::black, 0);
    });
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(rgbAt(plain, x, y), 0x112233u);

    const QImage framed = paintArea(QSize(6, 5), [](QPainter& g) {
        sbExtendsGraphics::DrawBackground(g, QSize(6, 5), QColor(0, 0, 0), QColor(0x50, 0x50, 0x50), true,
                                          QColor(0xFF, 0, 0), 0);
    });
    // The gradient spans all 5 rows with the border drawn over it. An inner row y is 0x50 * y / 5,
    // so row 3 is 0x303030.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool edge = x == 0 || y == 0 || x == 5 || y == 4;
            if (edge)
                EXPECT_EQ(rgbAt(framed, x, y), 0xFF0000u) << x << "," << y;
            else
                EXPECT_EQ(rgbAt(framed, x, y), 0x101010u * y) << x << "," << y;
        }
}

TEST(DrawBackground, HeaderBandRunsFromTopToBottom)
{
    const QImage band =
        paintArea(QSize(20, 60), [](QPainter& g) { sbExtendsGraphics::DrawHeaderBand(g, QSize(20, 60)); });
    EXPECT_EQ(rgbAt(band, 10, 0), 0x2B2C2Eu);
    // Last row: c1 + (c2 - c1) * 59 / 60, truncated.
    EXPECT_EQ(rgbAt(band, 10, 59), qRgb(0x2B + 22 * 59 / 60, 0x2C + 23 * 59 / 60, 0x2E + 23 * 59 / 60) & 0xFFFFFFu);
}

// The encoded text is broken with CRLF every lineLength characters. The step adds 2 to skip the
// inserted pair, so with 16 the breaks land at 16, 34 and 52.
QString base64Png(const QImage& image, int lineLength = 0)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString text = QString::fromLatin1(png.toBase64());
    if (lineLength > 0)
        for (qsizetype i = lineLength; i < text.size(); i += lineLength + 2)
            text.insert(i, QStringLiteral("\r\n"));
    return text;
}

// The image is 5 x 4 and blue, with a red left column and one green pixel at (2, 0), so each flip
// direction can be checked.
QImage leftColumnRed()
{
    QImage p(5, 4, QImage::Format_ARGB32);
    p.fill(Qt::blue);
    for (int y = 0; y < 4; ++y)
        p.setPixel(0, y, qRgb(255, 0, 0));
    p.setPixel(2, 0, qRgb(0, 255, 0));   // top row marked too, for the vertical flip
    return p;
}

TEST(ImagesX, DecodesBase64PngWithOrWithoutLineBreaks)
{
    const QImage original = leftColumnRed();
    const QImage plain = ImagesX::PictureFromString(base64Png(original));
    const QImage wrapped = ImagesX::PictureFromString(base64Png(original, 16));
    ASSERT_FALSE(plain.isNull());
    // The decoded picture is converted before the comparison, because PNG decoding may give a
    // different pixel format.
    EXPECT_EQ(plain.convertToFormat(QImage::Format_ARGB32), original);
    EXPECT_EQ(wrapped.convertToFormat(QImage::Format_ARGB32), original);
}

TEST(ImagesX, EmptyOrNonImageTextGivesANullPicture)
{
    // The cases are a null string, an empty string, text that is not base64, and valid base64 of
    // bytes that are not an image.
    for (const QString& s : {QString(), QStringLiteral(""), QStringLiteral("not a picture"),
                             QString::fromLatin1(QByteArray("plain text").toBase64())})
        EXPECT_TRUE(ImagesX::PictureFromString(s).isNull()) << s.toStdString();
}

TEST(ImagesX, FlipsMirrorAndTwiceGiveTheSamePixels)
{
    const QImage p = leftColumnRed();
    const QImage h = ImagesX::hFlip(p);
    const QImage v = ImagesX::vFlip(p);
    for (int y = 0; y < 4; ++y) {
        // hFlip moves column 0 to column 4; below, vFlip moves the green pixel from row 0 to row
        // 3.
        EXPECT_EQ(rgbAt(h, 4, y), 0xFF0000u);
        EXPECT_EQ(rgbAt(h, 0, y), 0x0000FFu);
    }
    EXPECT_EQ(rgbAt(v, 2, 3), 0x00FF00u);
    EXPECT_EQ(rgbAt(v, 2, 0), 0x0000FFu);
    // Flipping twice in the same direction must give back the original pixels.
    EXPECT_EQ(ImagesX::hFlip(h), p);
    EXPECT_EQ(ImagesX::vFlip(v), p);
    EXPECT_EQ(rgbAt(p, 0, 0), 0xFF0000u) << "the original is unchanged";
}

}   // namespace
