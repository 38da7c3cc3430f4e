#pragma once

// The loan's amounts as numbers of the calculator's own type: the values
// read from the fields taken as the decimals they show, money and percent
// text in the user's symbols, rounding to cents, and the largest amount a
// loan result may reach.

#include "app/NumberText.h"
#include "platform/BigNumber.h"

#include <QString>

namespace LoanCalc {

// The number a field's text stands for, read from its decimal digits
// without a double in between (NumberText::leadingNumber in `symbols`): no
// number reads as 0, and a number of any length keeps every digit.
BigNumber fieldValue(const QString& text, const NumberSymbols& symbols);

// An amount rounded half away from zero to cents, as its money text shows
// it.  The digits beyond the 40th significant one (ten decimals are always
// kept) are taken for what the binary arithmetic leaves behind and dropped
// first, so that an amount that is exactly half a cent in decimals (a
// payment of 101.505) rounds up even when its binary value lies a hair
// below.
BigNumber roundedToCents(const BigNumber& value);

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
