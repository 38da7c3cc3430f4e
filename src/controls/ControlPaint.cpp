/*
 * Painting helpers for custom controls, each a free function with no state of its own. Sizes given
 * in pixels become point sizes on the device, so fractions survive. fitSize shrinks a size until a
 * text fits, the elide helpers cut a text to a width, and the shape helpers fill rounded or plain
 * rectangles and frames inside a rectangle.
 */
#include "controls/ControlPaint.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ControlPaint {

QColor DarkerColor(const QColor& c, int n)
{
    // Each channel moves by n and stops at 0 or 255; the result is opaque whatever c's alpha.
    return QColor(std::max(c.red() - n, 0), std::max(c.green() - n, 0), std::max(c.blue() - n, 0));
}

QColor LighterColor(const QColor& c, int n)
{
    return QColor(std::min(c.red() + n, 255), std::min(c.green() + n, 255), std::min(c.blue() + n, 255));
}

static QString familyFor(const QString& name)
{
    // Empty or "System" means the application font; a known fixed-width name that is missing here
    // falls back to the system's fixed font, and any other name is passed on as given.
    if (name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
        return QApplication::font().family();
    static const QStringList fixedNames = {QStringLiteral("Consolas"), QStringLiteral("Menlo"),
                                           QStringLiteral("Courier New"), QStringLiteral("Courier")};
    if (!QFontDatabase::hasFamily(name) && fixedNames.contains(name, Qt::CaseInsensitive))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return name;
}

QFont controlFont(const QString& name, double pixels, bool bold, const QPaintDevice* device)
{
    QFont f(QApplication::font());
    f.setFamily(familyFor(name));
    f.setBold(bold);
    // No device, or one without a DPI, counts as 96 dpi, where 12 pixels become 9 points; pixels
    // of 0 or less keep the application font's size.
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    if (pixels > 0) {
        // Point sizes take fractions, pixel sizes do not: express the wanted
        // pixels as points on this device.
        f.setPointSizeF(pixels * 72.0 / dpi);
    }
    return f;
}

double stringWidth(const QFont& font, const QPaintDevice* device, const QString& text)
{
    return QFontMetricsF(font, device).horizontalAdvance(text);
}

int centredBaseline(const QFont& font, const QPaintDevice* device, double boxHeight)
{
    const QFontMetricsF fm(font, device);
    // Baseline for text centred in a box: ascent 12 and height 15 in a box 21 high give 12 + 3 =
    // 15.
    return int(fm.ascent() + (boxHeight - fm.height()) / 2.0);
}

double fitSize(const QString& name, bool bold, double startSize, const QString& measured, double width, int padding,
               const QPaintDevice* device)
{
    double size = startSize > 0 ? startSize : 12.0;
    // Steps down half a pixel at a time from startSize (12 when none is given) until the text plus
    // padding on both sides fits; below 1 it stops at 0.5 even if the text still does not fit.
    while (stringWidth(controlFont(name, size, bold, device), device, measured) + 2.0 * padding > width) {
        size -= 0.5;
        if (size < 1.0) {
            size = 0.5;
            break;
        }
    }
    return size;
}

int alignedX(int align, double width, double textWidth, double rightTextWidth, int padding)
{
    // 0 aligns left, 1 centres, 2 aligns right against rightTextWidth; centred and right never
    // start before the padding, and any other value gives 0.
    switch (align) {
    case 0: return padding;
    case 1: return std::max(int((width - textWidth) / 2.0), padding);
    case 2: return std::max(int(width - padding - rightTextWidth), padding);
    default: return 0;
    }
}

QString trimTrailingSpaces(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString elideStart(const QFont& font, const QPaintDevice* device, const QString& text, double width)
{
    const QFontMetricsF fm(font, device);
    // Take a longer and longer end until it is wider than the room, or all
    // of the text: the characters measured stay within twice what fits.
    qsizetype take = 64;
    QString end;
    for (;;) {
        end = trimTrailingSpaces(text.right(take));
        if (take >= text.size() || fm.horizontalAdvance(end) > width)
            break;
        take *= 2;
    }
    // An end that fits is returned uncut, its trailing spaces gone; otherwise Qt puts "…" at its
    // start, with a negative width taken as 0.
    if (fm.horizontalAdvance(end) <= width)
        return end;
    return fm.elidedText(end, Qt::ElideLeft, std::max(width, 0.0));
}

void drawCondensed(QPainter& g, const QFont& font, const QPaintDevice* device, const QString& text, double x, double y,
                   int wrapWidth)
{
    const QFontMetricsF fm(font, device);
    QString shown = trimTrailingSpaces(text);
    // Trailing spaces are dropped first so they take no room, then the text is cut at the right to
    // the wrap width.
    if (fm.horizontalAdvance(shown) > wrapWidth)
        shown = fm.elidedText(shown, Qt::ElideRight, std::max(wrapWidth, 0));
    g.setFont(font);
    g.drawText(QPointF(x, y), shown);
}

void fillShape(QPainter& g, const QRectF& rect, double arc, const QColor& color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (arc <= 0) {
        g.fillRect(rect, color);
        return;
    }
    // Saving and restoring keeps the caller's pen, brush and antialiasing as they were.
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    // arc acts as a corner diameter, capped by the shorter side: arc 6 on a 40 by 20 key gives
    // radius 3, arc 50 gives 10.
    const double r = std::min({arc / 2.0, rect.width() / 2.0, rect.height() / 2.0});
    g.drawRoundedRect(rect, r, r);
    g.restore();
}

void drawFrame(QPainter& g, const QRect& rect, int penWidth, const QColor& color)
{
    if (penWidth <= 0 || rect.isEmpty())
        return;
    // The pen is painted inside rect as four bands that never exceed it; QRect's bottom() and
    // right() are the last row and column, hence the + 1.
    const int w = std::min(penWidth, rect.width());
    const int h = std::min(penWidth, rect.height());
    g.fillRect(QRect(rect.left(), rect.top(), rect.width(), h), color);
    g.fillRect(QRect(rect.left(), rect.bottom() - h + 1, rect.width(), h), color);
    g.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), color);
    g.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), color);
}

}   // namespace ControlPaint
