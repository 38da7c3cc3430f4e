#pragma once

// The month arithmetic the date field and its calendar share.

class Date;

namespace Common {

// The number of days (28 to 31) of d's month.
int DaysInMonth(const Date& d);

// Moves d one month on or back, in place.  A date on the last day of its
// month lands on the last day of the other month (28 February 2023 gives
// 31 March); any other day stays, clamped to a shorter month (31 January
// 2023 gives 28 February).  The time of day is kept.
void MonthAdd(Date& d);
void MonthMinus(Date& d);

// The date moved to `month` (below 1 or above 12 carries into the year
// before or after) by the same rule.
Date withMonth(const Date& d, int month);

}  // namespace Common
