#pragma once

// Dates in test failure messages as "2021-09-30 10:00:00".

#include "datefield/Date.h"

#include <ostream>

inline void PrintTo(const Date& d, std::ostream* os)
{
    const int s = d.secondsOfDay();
    *os << d.year() << '-' << d.month() << '-' << d.day() << ' ' << s / 3600 << ':' << s / 60 % 60 << ':' << s % 60;
}
