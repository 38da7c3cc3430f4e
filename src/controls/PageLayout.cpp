/*
 * Derives a printed page's geometry from the printer's resolution: half-inch margins, the line
 * spacing and line count, and the page and footer texts.
 */
#include "controls/PageLayout.h"

#include <algorithm>

PageLayout PageLayout::compute(int dpiX, int dpiY, int pageWidth, int pageHeight, double bodyHeight, double width000)
{
    PageLayout l;
    l.scale = dpiY / 72.0;
    l.pageWidth = pageWidth;
    l.top = int(dpiY / 2.0);
    l.left = int(dpiX / 2.0);
    l.bottom = int(pageHeight - dpiY / 2.0);
    l.right = int(pageWidth - dpiX / 2.0);
    // Example at 600 dpi with a page 6600 units high: scale is 8.33, a body height of 117 gives
    // int(133.7) = 133, and (6300 - 300) / 133 = 45 lines.
    l.lineHeight = std::max(1, int(bodyHeight + 2 * l.scale));
    l.linesPerPage = (l.bottom - l.top) / l.lineHeight;
    l.printWidth = l.right - l.left;
    l.columnUnit = int(width000);
    return l;
}

QString PageLayout::pageLabel(int page) { return QStringLiteral("Page %1").arg(page); }

QString PageLayout::printedByLine(const QDateTime& when, const QLocale& locale)
{
    return QStringLiteral("Printed by Abacor on %1 at %2")
        .arg(locale.toString(when.date(), QLocale::ShortFormat), locale.toString(when.time(), QLocale::ShortFormat));
}
