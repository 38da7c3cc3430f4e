#pragma once

// The units of the area and volume calculators: four lengths in each of two
// systems (inch-based "Standard", millimetre-based "Metric"), and the square
// and cube units built on them.  Row k of every list is the same size step
// in both systems, so switching systems keeps the row.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Geometry {

enum class System { Standard, Metric };

// Every unit list has this many rows, numbered 0 to 3.
constexpr int kUnitRows = 4;

// The rows of a length list: "Inches", "Feet", "Yards", "Miles" or
// "Millimeters", "Centimeters", "Meters", "Kilometers".
QStringList lengthUnits(System system);
// The rows of a result list for `dimensions` 2 ("Sq.Inches" ...) or 3
// ("Cu.Inches" ...).
QStringList resultUnits(System system, int dimensions);

// Base units (inches or millimetres) in one unit of a length row, exact:
// 1, 12, 36, 63360 or 1, 10, 1000, 1000000.  A row outside 0 to 3 gives 1.
std::int64_t lengthFactor(System system, int row);
// Square or cube base units in one result unit: the length factor raised to
// `dimensions`, exact (the largest, 10^18 cubic millimetres, fits).  A row
// outside 0 to 3 gives 1.
std::int64_t resultDivisor(System system, int dimensions, int row);

// What a tape row writes after a value: " ft", " sq.ft", " cu.ft" and so
// on, each with one leading blank; a row outside 0 to 3 gives "".
QString lengthSuffix(System system, int row);
QString resultSuffix(System system, int dimensions, int row);

}   // namespace Geometry
