/*
 * Range checks and month stepping built on Date's carrying setters. withMonth does the work for
 * MonthAdd and MonthMinus, measuring the month with DaysInMonth before and after the move.
 */
#include "datefield/Common.h"

#include "datefield/Date.h"

#include <algorithm>

namespace Common {

bool inRange(const Date& d) { return d.year() >= kFirstYear && d.year() <= kLastYear; }

Date clampedToRange(const Date& d)
{
    if (d.year() < kFirstYear)
        return Date(kFirstYear, 1, 1, d.secondsOfDay());
    if (d.year() > kLastYear)
        return Date(kLastYear, 12, 31, d.secondsOfDay());
    return d;
}

int DaysInMonth(const Date& d)
{
    Date last = d;
    // Take day 1 of the next month, then set day 0 to carry back to this month's last day. For
    // February 2024 that is 1 March, then 29 February, giving 29.
    last.setDay(1);
    last.setMonth(last.month() + 1);
    last.setDay(0);
    return last.day();
}

Date withMonth(const Date& d, int month)
{
    Date out = d;
    const int oldDay = out.day();
    const bool wasLastDay = oldDay == DaysInMonth(out);
    // Starting from day 1 keeps setMonth from carrying a 31st into the month after.
    out.setDay(1);
    out.setMonth(month);
    const int length = DaysInMonth(out);
    out.setDay(wasLastDay ? length : std::min(oldDay, length));
    return out;
}

void MonthAdd(Date& d) { d = withMonth(d, d.month() + 1); }
void MonthMinus(Date& d) { d = withMonth(d, d.month() - 1); }

}   // namespace Common
