/*
 * Two fixed tables hold four length units each, with an exact integer count of base units (inches
 * or millimetres) per unit. Every public function finds its row through unitAt, which gives null
 * outside rows 0 to 3, and then falls back to a factor of 1 or an empty text. Area and volume
 * units reuse the length rows: names and suffixes get a "Sq."/"Cu." prefix, and divisors raise the
 * length factor to the dimension count.
 */
#include "geometry/GeometryUnits.h"

#include <array>

namespace Geometry {

namespace {

struct LengthUnit {
    const char* name;
    const char* abbreviation;
    std::int64_t factor;
};

constexpr std::array<LengthUnit, kUnitRows> kStandard{{
    {"Inches", "in", 1},
    {"Feet", "ft", 12},
    {"Yards", "yd", 36},
    {"Miles", "mi", 63360},
}};

constexpr std::array<LengthUnit, kUnitRows> kMetric{{
    {"Millimeters", "mm", 1},
    {"Centimeters", "cm", 10},
    {"Meters", "m", 1000},
    {"Kilometers", "km", 1000000},
}};

const LengthUnit* unitAt(System system, int row)
{
    if (row < 0 || row >= kUnitRows)
        return nullptr;
    // Row k in both tables is the same size step, so one index serves either system.
    return system == System::Standard ? &kStandard[row] : &kMetric[row];
}

// "Sq." and "sq." for areas, "Cu." and "cu." for volumes.
QString powerPrefix(int dimensions, bool listText)
{
    if (dimensions == 2)
        return listText ? QStringLiteral("Sq.") : QStringLiteral("sq.");
    if (dimensions == 3)
        return listText ? QStringLiteral("Cu.") : QStringLiteral("cu.");
    // Any other dimension count gets no prefix.
    return QString();
}

}   // namespace

QStringList lengthUnits(System system)
{
    QStringList rows;
    for (int row = 0; row < kUnitRows; ++row)
        rows << QString::fromLatin1(unitAt(system, row)->name);
    return rows;
}

QStringList resultUnits(System system, int dimensions)
{
    QStringList rows;
    for (const QString& length : lengthUnits(system))
        rows << powerPrefix(dimensions, true) + length;
    return rows;
}

std::int64_t lengthFactor(System system, int row)
{
    const LengthUnit* unit = unitAt(system, row);
    return unit ? unit->factor : 1;
}

std::int64_t resultDivisor(System system, int dimensions, int row)
{
    const LengthUnit* unit = unitAt(system, row);
    if (!unit)
        return 1;
    std::int64_t divisor = 1;
    // For Metric row 2 (metres) and 3 dimensions: 1000 x 1000 x 1000 = 10^9 cubic millimetres in a
    // cubic metre.
    for (int i = 0; i < dimensions; ++i)
        divisor *= unit->factor;
    return divisor;
}

QString lengthSuffix(System system, int row)
{
    const LengthUnit* unit = unitAt(system, row);
    return unit ? QLatin1Char(' ') + QString::fromLatin1(unit->abbreviation) : QString();
}

QString resultSuffix(System system, int dimensions, int row)
{
    const LengthUnit* unit = unitAt(system, row);
    return unit ? QLatin1Char(' ') + powerPrefix(dimensions, false) + QString::fromLatin1(unit->abbreviation)
                : QString();
}

}   // namespace Geometry
