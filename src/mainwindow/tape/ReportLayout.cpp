#include "mainwindow/tape/ReportLayout.h"

#include <algorithm>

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
