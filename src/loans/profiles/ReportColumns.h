#pragma once

// Where the columns of a printed table stand and at what size its text is
// set, so that no text runs into the next column or past the page's right
// edge (QtCore only; widths in the printer's device units, from the left
// margin).
//
// Every column has a place of its own, a whole number of column units in.
// It keeps that place while the widest text of the column before it ends at
// least a gap short of it; otherwise it moves right to the first whole
// column unit that leaves the gap.  So a table of ordinary figures stands
// where its layout puts it, and a wider figure moves only the columns after
// it.  When even then the last column runs past the print width, the table
// is set in a smaller size: the largest, in quarter points, at which it fits.
//
//     const Placement p = ReportColumns::place({{0, w0}, {7, w1}}, unit, gap);
//     if (p.extent <= printWidth) ...   // p.x: the columns' places

#include <QList>

#include <functional>
#include <optional>

namespace ReportColumns {

struct Column {
    int units = 0;      // its own place, in column units from the left margin
    double width = 0;   // the widest text it holds
};

struct Placement {
    QList<double> x;     // each column's place, from the left margin
    double extent = 0;   // where the last column's widest text ends
};

// The columns' places at one size: `unit` is the column unit and `gap` the
// least room between a column's widest text and the next column, both at
// that size.
Placement place(const QList<Column>& columns, double unit, double gap);

// The largest size from `largest` down to `smallest` points, in steps of a
// quarter point, for which `fits` holds; nothing when none does.
std::optional<double> largestSize(double largest, double smallest, const std::function<bool(double)>& fits);

}   // namespace ReportColumns
