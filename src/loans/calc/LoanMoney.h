#pragma once

// The loan's amounts as numbers of the calculator's own type: the values
// read from the fields taken as the decimals they show, money text in the
// user's symbols, rounding to cents, and the largest amount a loan result
// may reach.

#include "app/NumberText.h"
#include "platform/BigNumber.h"

#include <QString>

namespace LoanCalc {

// The decimal a field's value stands for: the shortest text that reads
// back as the same double, so 0.1 is one tenth and 1199.1 is 1199.1, not
// the binary values next to them.  Not a finite number throws
// BigNumberError.
BigNumber decimal(double value);

// An amount rounded half away from zero to cents, as its money text shows
// it.
BigNumber roundedToCents(const BigNumber& value);

// Money text of an amount ("$1,234,567.89", "$.00", "$-1,234.50"), rounded
// half away from zero to cents on its decimal digits, like the money text
// the loan window writes from a field's value.  A value that rounds to zero
// has no sign.
QString moneyText(const BigNumber& value, const NumberSymbols& symbols);

// True when an amount is below 10^66 either way.  The number type holds 76
// significant digits; an amount of 66 whole digits keeps its cents, and the
// eight digits left cover the sums of 5,200 payments with room to spare.
// A loan with any result beyond this is refused rather than shown wrong.
bool withinLargestAmount(const BigNumber& value);

}   // namespace LoanCalc
