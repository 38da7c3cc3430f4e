/*
 * Builds what the calendar pop-up shows from a date alone: the 42 grid days, the month heading,
 * the today line, the year menu and the pop-up's place on screen. None of these keeps state, so
 * they can be called in any order.
 */
#include "datefield/MonthGrid.h"

#include "datefield/Common.h"
#include "datefield/DateFormat.h"

#include <algorithm>

namespace MonthGrid {

std::array<Date, kRows * kColumns> days(const Date& value, int timeOfDay)
{
    Date d(value.year(), value.month(), 1, timeOfDay);
    const int weekday = d.dayOfWeek();
    // A 1st on weekday 4 starts the grid 3 days earlier; a 1st on weekday 1 starts it a full 7
    // days earlier.
    d.setDay(d.day() - (weekday > 1 ? weekday - 1 : 7));
    std::array<Date, kRows * kColumns> out;
    for (Date& cell : out) {
        cell = d;
        d.setDay(d.day() + 1);
    }
    return out;
}

QString heading(const Date& value)
{
    return DateFormat::monthName(value.month()) + QLatin1Char(' ') + QString::number(value.year());
}

QString todayLine(const Date& today) { return QStringLiteral("            Today: ") + today.shortDateText(); }

QList<int> yearChoices(const Date& date)
{
    QList<int> years;
    // i from 1 to 20 gives the date's year minus 9 to plus 10, so 2021 gives 2012 to 2031 before
    // the range check.
    for (int i = 1; i <= 20; ++i) {
        const int year = date.year() - 10 + i;
        if (year >= Common::kFirstYear && year <= Common::kLastYear)
            years.append(year);
    }
    return years;
}

QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& available)
{
    int left = field.x() + 10;
    int top = field.y() + field.height() + 1;
    const int availableBottom = available.y() + available.height();
    if (availableBottom < top + popup.height() + 20)
        top = top - popup.height() - field.height() - 2;
    // The max is applied last, so a pop-up wider than the area starts at its left edge.
    left = std::max(available.x(), std::min(left, available.x() + available.width() - popup.width()));
    top = std::max(available.y(), std::min(top, availableBottom - popup.height()));
    return {left, top};
}

}   // namespace MonthGrid
