#pragma once

// Drawing pieces shared by the custom-drawn controls: the two colour shades,
// the control fonts (sizes are points, which are pixels here), caption
// fitting by half-point steps, and a frame drawn inside a rectangle.

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;
class QRect;
class QRectF;

namespace ControlPaint {

// Each of red, green and blue lowered (raised) by n and clamped to 0..255;
// the result is opaque.
QColor DarkerColor(const QColor& c, int n);
QColor LighterColor(const QColor& c, int n);

// The font `name` ("System" is the application font; Consolas, Menlo and
// Courier fall back to the system fixed font where missing) at `pixels`
// pixels on `device`; a size of 0 or less is the application font's size.
QFont controlFont(const QString& name, double pixels, bool bold, const QPaintDevice* device);

// Width of `text` in `font` on `device`.
double stringWidth(const QFont& font, const QPaintDevice* device, const QString& text);

// Baseline of a caption centred vertically in a box of height `boxHeight`,
// from the font's metrics: Int(ascent + (boxHeight - height) / 2).
int centredBaseline(const QFont& font, const QPaintDevice* device, double boxHeight);

// The fitting loop: from `startSize` (0 or less means 12), lower by half a
// point while the width of `measured` plus twice `padding` exceeds `width`;
// below 1 the size becomes 0.5 and the loop stops.
double fitSize(const QString& name, bool bold, double startSize, const QString& measured, double width, int padding,
               const QPaintDevice* device);

// Left edge of a caption of width `textWidth` in a control of width `width`:
// 0 at `padding`, 1 centred, 2 right-aligned (neither left of `padding`),
// any other alignment at 0.
int alignedX(int align, double width, double textWidth, double rightTextWidth, int padding);

// The end of `text` that fits in `width`: the whole text when it fits,
// else its end behind an ellipsis.  Trailing blanks are left out.  Only the
// end is measured, so the cost does not grow with the text's length.
QString elideStart(const QFont& font, const QPaintDevice* device, const QString& text, double width);

// Draws `text` on one line at baseline (x, y), shortened with an ellipsis to
// `wrapWidth` when it is wider (trailing blanks never force the shortening).
void drawCondensed(QPainter& g, const QFont& font, const QPaintDevice* device, const QString& text, double x, double y,
                   int wrapWidth);

// Fills `rect` with `color`; with `arc` > 0 as a rounded rectangle whose
// corner ellipse is `arc` wide and high (negative arcs count as 0).
void fillShape(QPainter& g, const QRectF& rect, double arc, const QColor& color);

// A frame `penWidth` pixels wide lying inside `rect`; nothing for a width of
// 0 or less.
void drawFrame(QPainter& g, const QRect& rect, int penWidth, const QColor& color);

// `text` without its trailing spaces (U+0020 only).
QString trimTrailingSpaces(const QString& text);

}   // namespace ControlPaint
