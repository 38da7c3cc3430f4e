/*
 * Paints the header band as a vertical gradient and draws the logo canvas on top of it. HeaderLogo
 * builds the logo with appLogo at twice the screen's pixel ratio and scales it into logoRect, so
 * the scaled picture stays sharp.
 */
#include "controls/HeaderBand.h"

#include "controls/ImagesX.h"
#include "controls/sbExtendsGraphics.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

HeaderBand::HeaderBand(QWidget* parent) : QWidget(parent)
{
    // The band covers every pixel itself, so Qt need not erase the area behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void HeaderBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    sbExtendsGraphics::DrawBackground(p, size(), topColor(), bottomColor(), false, Qt::black, 0);
}

HeaderLogo::HeaderLogo(QWidget* parent) : QWidget(parent)
{
    // Only the logo is painted, so whatever lies beneath shows through around it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRectF HeaderLogo::logoRect(const QSizeF& pictureSize) const
{
    if (pictureSize.height() <= 0)
        return {};
    // Example: a canvas 48 high and a 32 x 32 picture give a scale of 38.4 / 32 = 1.2 and a top of
    // trunc(4.8) = 4, so the logo lands at (4, 4), 38.4 x 38.4. A picture with no height gives an
    // empty rect.
    const double scale = height() * 0.8 / pictureSize.height();
    const double top = std::trunc((height() - pictureSize.height() * scale) / 2);
    return QRectF(4, top, pictureSize.width() * scale, pictureSize.height() * scale);
}

void HeaderLogo::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    const QPixmap logo = appLogo(dpr * 2);
    // The logical size (32 x 32) sizes the target, while the source rectangle uses the pixmap's
    // device pixels.
    const QSizeF size = logo.deviceIndependentSize();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(logoRect(size), logo, QRectF(QPointF(0, 0), logo.size()));
}

QPixmap HeaderLogo::appLogo(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(32, dpr);
    // The painter follows the pixmap's pixel ratio, so every coordinate below lies on the 32-unit
    // logical grid.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(1, 1, 30, 30);
    QPainterPath rounded;
    rounded.addRoundedRect(square, 5, 5);
    p.setClipPath(rounded);
    // Lighter upper-left half, darker lower-right half.
    p.fillRect(square, QColor(0x12, 0x2E, 0x6E));
    // The triangle through the top-left, top-right and bottom-left corners is the half above the
    // diagonal; the clip keeps its fill inside the rounded corners.
    QPainterPath upper;
    upper.moveTo(square.topLeft());
    upper.lineTo(square.topRight());
    upper.lineTo(square.bottomLeft());
    upper.closeSubpath();
    p.fillPath(upper, QColor(0x2A, 0x56, 0xB0));
    // Clipping ends before the outline is drawn so the 1-pixel border is not cut in half along the
    // edge.
    p.setClipping(false);
    p.setPen(QPen(QColor(0x0C, 0x20, 0x50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded);

    const QColor grey(0xE2, 0xE4, 0xE8);
    const QPen sign(grey, 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(sign);
    // plus, upper left
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
    // minus, upper right
    p.drawLine(QPointF(18.5, 10), QPointF(25.5, 10));
    // times, lower left
    p.drawLine(QPointF(7.3, 19.3), QPointF(12.7, 24.7));
    p.drawLine(QPointF(12.7, 19.3), QPointF(7.3, 24.7));
    // equals in orange, lower right
    p.setPen(QPen(QColor(0xFF, 0x8C, 0x1A), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 19.8), QPointF(25.5, 19.8));
    p.drawLine(QPointF(18.5, 24.2), QPointF(25.5, 24.2));
    return pm;
}
