#pragma once

// The month arithmetic and the range of years the date field and its
// calendar share.

class Date;

namespace Common {

// The years a date field holds: typing a year stops at 1601 and four digits
// end at 9999, and no other way of changing the date goes further.
inline constexpr int kFirstYear = 1601;
inline constexpr int kLastYear = 9999;

// True when d's year lies from kFirstYear to kLastYear.
bool inRange(const Date& d);
// d itself when in range; otherwise the nearest day in range, 1 January of
// kFirstYear or 31 December of kLastYear, at d's time of day.
Date clampedToRange(const Date& d);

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

}   // namespace Common
