#pragma once

// The first payment date as a profile stores it: the date field's text in
// its "m/d/yy" form (3/1/24 for the first of March 2024), or whatever an
// imported file held.

#include <QDate>
#include <QString>

namespace LoanDate {

// Reads "m/d/yy" or "m/d/yyyy" (month and day of one or two digits,
// blanks around the text allowed).  Anything else, or a day the month does
// not have, gives an invalid date.
//
// The century of a two-digit year: the stored text drops it, and a loan's
// first payment lies in the recent past or the near future, so yy is the
// year ending in yy that falls within the 100 years from `referenceYear`
// - 80 to `referenceYear` + 19.  With 2024 as the reference, "98" is 1998
// and "43" is 2043, "44" is 1944.  The caller passes the current year, so
// the window slides with time rather than breaking at a fixed year.
QDate parse(const QString& text, int referenceYear);

}  // namespace LoanDate
