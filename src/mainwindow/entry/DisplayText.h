#pragma once

// Small text helpers of the main window's display: digit grouping, reading a
// display text back as a plain number text, repeating and counting texts,
// and reading a comma-separated row of numbers.  Pure functions; the main
// window's methods of the same names wrap them with its own display and
// symbols.

#include "platform/BigNumber.h"

#include <QString>
#include <QVector>

namespace DisplayText {

// Inserts `chars` between groups of `interval` characters counted from the
// right: ("1234567", ",", 3) gives "1,234,567"; ("7FFFFFFF", " ", 4) gives
// "7FFF FFFF".  Every character counts alike, a sign included, so callers
// take the sign off first.  An interval below 1 returns `source` unchanged.
QString InsertCharsIntoString(const QString& source, const QString& chars, int interval);

// A display text as a plain number text with "." as the point
// (NumberText::unformat with these symbols): "1.234,5" (decimal ",",
// grouping ".") gives "1234.5"; "7FFF FFFF" gives "7FFFFFFF".
QString LCDTextCleaned(const QString& text, const QString& decimalSymbol, const QString& thousandsSymbol,
                       const QString& currencySymbol);

// `source` repeated `count` times; a count of 0 or less gives "".
QString ZQ_Repeat(const QString& source, int count);

// How many times `target` occurs in `source`, overlaps included ("aaaa",
// "aa" gives 3).  An empty target gives the length of `source`.
int ZQ_CountOccurances(const QString& source, const QString& target);

// Splits `source` at every "," and reads each piece as a decimal number
// (leading blanks skipped; a piece without digits is 0): n commas give n + 1
// numbers.  Throws BigNumberError only for a piece whose exponent overflows.
QVector<BigNumber> bgArray(const QString& source);

}   // namespace DisplayText
