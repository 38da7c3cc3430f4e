#pragma once

// What the calendar pop-up shows of a date, apart from the window.

#include "datefield/Date.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace MonthGrid {

inline constexpr int kRows = 6;
inline constexpr int kColumns = 7;   // Sunday to Saturday

// The 42 days the grid shows for `value`'s month, row by row: from the last
// Sunday before the 1st (a whole week before it when the 1st is a Sunday),
// each at `timeOfDay` seconds past midnight.
std::array<Date, kRows * kColumns> days(const Date& value, int timeOfDay);

// "September 2021".
QString heading(const Date& value);

// The line under the grid: "Today: " and the date in the user's short
// format, after room for the legend at its left end.
QString todayLine(const Date& today);

// The years of the year menu: nine before the date's year to ten after it,
// leaving out those before Common::kFirstYear and after kLastYear.
QList<int> yearChoices(const Date& date);

// Where the pop-up of a field opens: 10 px in from the field's left edge and
// one pixel below it, or one pixel above it when the pop-up and a 20 px
// margin would pass the bottom of the available area; always kept inside
// that area.  `field` is in screen coordinates; `available` is the usable
// area of the field's screen.
QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& available);

}   // namespace MonthGrid
