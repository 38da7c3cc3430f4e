#pragma once

// The loan's amounts as numbers of the calculator's own type: the values
// read from the fields taken as the decimals they show, money and percent
// text in the user's symbols, rounding to cents, and the largest amount a
// loan result may reach.

#include "app/NumberText.h"
#include "platform/BigNumber.h"
#include "platform/WideNumber.h"

#include <QString>

#include <optional>

namespace LoanCalc {

// The number a field's text stands for, read from its decimal digits
// without a double in between (NumberText::leadingNumber in `symbols`): no
// number reads as 0, and a number of any length keeps every digit.
BigNumber fieldValue(const QString& text, const NumberSymbols& symbols);

// An amount rounded once, half away from zero, to cents, as its money text
// shows it: from the decimal the number stands for (its 76 significant
// digits), so a sum or a difference of amounts in cents, or a decimal
// amount read from a field, is rounded from its exact value.  An amount
// worked out by wide arithmetic is rounded by centsWithin() instead.
BigNumber roundedToCents(const BigNumber& value);

// A figure that stays within 2^-1000 (about 10^-301) of a half cent is
// taken for that half cent (a payment of 101.505 worked out from a binary
// rate of 1 %): wide arithmetic can bring a bound that far down, but not
// make an exact half cent of a number that misses it.  The fields hold 76
// significant digits at most, too few for a loan whose figure comes that
// close to a half cent without being one.
constexpr double kLog2HalfCentTolerance = -1000;

// The cents that every number within 2^log2Error of `value` rounds to, half
// away from zero (a number in dollars, "12.35"); nothing when a half cent
// lies within the bound, which more precision may settle.  Within a bound
// at or below kLog2HalfCentTolerance the half cent it holds is taken for
// the exact value and rounded away from zero.
std::optional<BigNumber> centsWithin(const WideNumber& value, double log2Error);

// Money text of an amount ("$1,234,567.89", "$.00", "$-1,234.50"), rounded
// as roundedToCents() rounds.  A value that rounds to zero has no sign.
QString moneyText(const BigNumber& value, const NumberSymbols& symbols);

// Percent text of a rate ("7.2500%", "-3.0000%", "0.0000%"): at least one
// integer digit, never grouped, four decimals rounded half away from zero
// on its decimal digits.  A value that rounds to zero has no sign.
QString percentText(const BigNumber& value, const NumberSymbols& symbols);

// True when an amount is below 10^66 either way.  The number type holds 76
// significant digits; an amount of 66 whole digits keeps its cents, and the
// eight digits left cover the sums of 5,200 payments with room to spare.
// A loan with any result beyond this is refused rather than shown wrong.
bool withinLargestAmount(const BigNumber& value);

}   // namespace LoanCalc
