#pragma once

// Calculator values to and from text in a base, with the user's symbols
// passed in as values: the rules behind Globals::bgVAL and Globals::bgSTR,
// for logic that must not read what the program holds at the moment.

#include "app/NumberText.h"
#include "platform/BigNumber.h"

#include <QString>

namespace NumberValue {

// The decimal exponent beyond which a value's text is scientific.
inline constexpr int kResolution = 128;

// A shown or typed text in `base` (2, 8, 10 or 16) as a number: the
// symbols are removed (NumberText::unformat); outside base 10 everything
// from the point on is dropped.  Outside base 10 a whole number too large
// to be written out comes in the number type's scientific form
// ("1.B4EC*10^14C"): its point is "." and belongs to the mantissa, whatever
// the user's symbols (the user's own decimal symbol is taken as the point
// too).  Unreadable text gives 0; only an exponent beyond the number's
// range throws BigNumberError.
BigNumber read(const QString& text, const NumberSymbols& symbols, int base);

// A number as canonical text in `base`: "." as the point, no grouping,
// scientific beyond `resolution`; outside base 10 the whole part only.
QString text(const BigNumber& value, int base, int resolution = kResolution);

}   // namespace NumberValue
