#include "mainwindow/tape/ReportLayout.h"

#include <algorithm>

ReportLayout ReportLayout::compute(int horizontalDpi, int verticalDpi, int pageWidth, int pageHeight,
                                   double textHeight, double width000)
{
    ReportLayout l;
    l.scale = verticalDpi / 72.0;
    l.top = int(verticalDpi / 2.0);
    l.left = int(horizontalDpi / 2.0);
    l.bottom = int(pageHeight - verticalDpi / 2.0);
    l.right = int(pageWidth - horizontalDpi / 2.0);
    l.lineHeight = std::max(1, int(textHeight + 2 * l.scale));
    l.linesPerPage = (l.bottom - l.top) / l.lineHeight;
    l.printableWidth = l.right - l.left;
    l.footerIndent = int(width000);
    return l;
}

int ReportLayout::rowsPerPage() const
{
    // Rows stand at positions 3 .. N - 1; a page always takes one row.
    return std::max(1, linesPerPage - 3);
}

QList<ReportLayout::Placement> ReportLayout::place(int rowCount) const
{
    QList<Placement> out;
    out.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i)
        out.append(placeOf(i));
    return out;
}

ReportLayout::Placement ReportLayout::placeOf(qsizetype row) const
{
    const int perPage = rowsPerPage();
    return {int(row / perPage + 1), int(3 + row % perPage)};
}
