#include "loans/profiles/ReportColumns.h"

#include <algorithm>
#include <cmath>

namespace ReportColumns {

Placement place(const QList<Column>& columns, double unit, double gap)
{
    Placement p;
    double end = 0;   // where the previous column's widest text ends, with the gap
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        double x = c.units * unit;
        if (i > 0 && end > x)
            x = unit > 0 ? std::ceil(end / unit) * unit : end;
        p.x.append(x);
        p.extent = x + c.width;
        end = p.extent + gap;
    }
    return p;
}

std::optional<double> largestSize(double largest, double smallest, const std::function<bool(double)>& fits)
{
    // Whole quarter points counted down, so that no step is lost to the
    // rounding of a running sum.
    const int from = int(std::floor(largest * 4));
    const int to = int(std::ceil(smallest * 4));
    for (int quarters = from; quarters >= to; --quarters)
        if (fits(quarters / 4.0))
            return quarters / 4.0;
    return std::nullopt;
}

}   // namespace ReportColumns
