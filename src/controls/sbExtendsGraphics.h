#pragma once

// Background painting: one colour or a two-colour gradient over an area,
// optionally framed.  The header band of the side windows is
// DrawHeaderBand: a top-to-bottom gradient from #2B2C2E to #414345.

#include <QColor>
#include <QSize>

class QPainter;

namespace sbExtendsGraphics {

// Fills the area (0, 0) to `size` with c1 when c1 equals c2, else with the
// gradient; then, with `border`, draws a one-pixel outline in borderColor on
// the outermost rows and columns.  Style 0 runs top to bottom, any other
// value left to right.
void DrawBackground(QPainter& g, const QSize& size, const QColor& c1, const QColor& c2, bool border,
                    const QColor& borderColor, int style);

// The gradient alone.  Line t of N (the height for style 0, else the width)
// has c1 + (c2 - c1) * t / N per channel, truncated, so the first line is c1
// and the last visible one stops one step short of c2.  An area with no
// lines draws nothing.
void GradientFill(QPainter& g, const QSize& size, int style, const QColor& c1, const QColor& c2);

// The side windows' header band.
void DrawHeaderBand(QPainter& g, const QSize& size);

}   // namespace sbExtendsGraphics
