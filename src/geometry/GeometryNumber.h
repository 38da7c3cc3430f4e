#pragma once

// Numbers of the geometry windows as plain text: decimal digits, "-" before
// a negative value, "." as the point, no grouping.  This is the form the
// inputs are stored in, and the form the field text is made from.

#include <QString>

namespace Geometry {

// The most decimals a field or the result shows.
constexpr int kPlaces = 4;

// `value` with at most four decimals: its shortest decimal text rounded
// half away from zero at the fourth decimal, trailing zeros dropped
// ("1234.5", "1.2346", "0.5", "-2", "0").  A value that rounds to zero is
// "0", never "-0".  Not meant for infinities or NaN (gives "").
QString plainText(double value);

}  // namespace Geometry
