#pragma once

// The first payment date as a profile stores it: month, day and the full
// year ("12/14/2050" for the fourteenth of December 2050), or whatever an
// older profile or an imported file holds.  Profiles saved before the full
// year was kept hold the date field's "m/d/yy" text (3/1/24).

#include <QDate>
#include <QString>

namespace LoanDate {

// The text a profile keeps for `date`: month and day without leading
// zeros and the year in four digits ("3/1/2024", "12/14/2050").
QString storedText(const QDate& date);

// Reads "m/d/yyyy" or "m/d/yy" (month and day of one or two digits,
// blanks around the text allowed).  Anything else, a day the month does
// not have, or a four-digit year before 1601 (which the date field cannot
// show) gives an invalid date.
//
// The century of a two-digit year: the text drops it, and a loan's first
// payment lies in the recent past or the near future, so yy is the year
// ending in yy that falls within the 100 years from `referenceYear` - 80
// to `referenceYear` + 19.  With 2024 as the reference, "98" is 1998 and
// "43" is 2043, "44" is 1944.  The caller passes the current year, so the
// window slides with time rather than breaking at a fixed year.
QDate parse(const QString& text, int referenceYear);

}   // namespace LoanDate
