#pragma once

// The page of a printed report, in the printer's device units (dots), apart
// from any painting (QtCore only).  Every report of the program uses it:
//
//   scale        = vertical dpi / 72 (device units per point)
//   top, left    = half an inch in; bottom = half an inch above the lower
//                  edge (the footer's baseline); right = half an inch from
//                  the right edge; print width = right - left
//   line height  = the body font's height + 2 points
//   text line r of a page has its baseline at top + r x line height
//   column unit  = the width of "000" in the body font
//
// The title of a page is centred on the page on the top margin; the footer
// is "Page n", centred in the print width measured from the page's left
// edge (so half an inch left of the centre), and the printed-by line one
// column unit in, both on the bottom margin.  The body is 10 points, the
// footer 8 points italic.

#include <QDateTime>
#include <QLocale>
#include <QPointF>
#include <QString>

struct PageLayout {
    static constexpr double kBodyPoints = 10;
    static constexpr double kFooterPoints = 8;

    double scale = 1;
    int pageWidth = 0;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int lineHeight = 1;
    int linesPerPage = 0;   // text lines from the top margin to the bottom one
    int printWidth = 0;
    int columnUnit = 0;

    // `bodyHeight` is the body font's height at the body size, `width000`
    // the width of "000" in it; both are measured by the caller on the
    // printer.
    static PageLayout compute(int dpiX, int dpiY, int pageWidth, int pageHeight, double bodyHeight, double width000);

    // The baseline of text line `line` of a page.
    double lineY(int line) const { return top + double(line) * lineHeight; }
    // Where a title `width` wide starts.
    QPointF titleAt(double width) const { return QPointF((pageWidth - width) / 2, top); }

    // "Page n" and where it starts when it is `width` wide in the body font.
    static QString pageLabel(int page);
    QPointF pageLabelAt(double width) const { return QPointF((printWidth - width) / 2, bottom); }
    // "Printed by Abacor on " + short date + " at " + short time, and where
    // it starts (in the footer font).
    static QString printedByLine(const QDateTime& when, const QLocale& locale);
    QPointF printedByAt() const { return QPointF(columnUnit, bottom); }
};
