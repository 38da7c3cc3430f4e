/*
 * Paints a flat colour or a two-colour gradient, with an optional one-pixel frame. GradientFill
 * builds the whole gradient in an image, one row or column at a time, then draws it with a single
 * call.
 */
#include "controls/sbExtendsGraphics.h"

#include <QImage>
#include <QPainter>

namespace sbExtendsGraphics {

void DrawBackground(QPainter& g, const QSize& size, const QColor& c1, const QColor& c2, bool border,
                    const QColor& borderColor, int style)
{
    // Only the RGB parts are compared, so colours differing just in alpha count as equal.
    if (c1.rgb() == c2.rgb())
        g.fillRect(QRect(QPoint(0, 0), size), c1);
    else
        GradientFill(g, size, style, c1, c2);
    if (border && !size.isEmpty()) {
        g.save();
        // With antialiasing off and a cosmetic pen, the outline falls on whole pixels; the
        // rectangle is one pixel smaller because a drawn rectangle covers one more pixel each way.
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QPen(borderColor, 0));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
        g.restore();
    }
}

static int blend(int a, int b, int t, int n)
{
    // Exact in integers: Int(a * (1 - t/n) + b * t/n).
    return (a * (n - t) + b * t) / n;
}

void GradientFill(QPainter& g, const QSize& size, int style, const QColor& c1, const QColor& c2)
{
    const int w = size.width();
    const int h = size.height();
    const int n = style == 0 ? h : w;
    if (w <= 0 || h <= 0 || n <= 0)
        return;
    // RGB32 has no alpha, so the gradient is always opaque.
    QImage picture(w, h, QImage::Format_RGB32);
    for (int t = 0; t < n; ++t) {
        const QRgb colour = qRgb(blend(c1.red(), c2.red(), t, n), blend(c1.green(), c2.green(), t, n),
                                 blend(c1.blue(), c2.blue(), t, n));
        // Style 0 fills all of row t; other styles set column t in every row.
        if (style == 0) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(t));
            std::fill(line, line + w, colour);
        } else {
            for (int y = 0; y < h; ++y)
                reinterpret_cast<QRgb*>(picture.scanLine(y))[t] = colour;
        }
    }
    g.drawImage(QPoint(0, 0), picture);
}

void DrawHeaderBand(QPainter& g, const QSize& size)
{
    DrawBackground(g, size, QColor(0x2B, 0x2C, 0x2E), QColor(0x41, 0x43, 0x45), false, QColor(0, 0, 0), 0);
}

}   // namespace sbExtendsGraphics
