#pragma once

// Money text for the loan results, in the symbols passed in: the currency
// symbol, "-" for a negative amount, the integer part grouped by three (no
// digit when it is 0), the decimal symbol and two decimals: "$1,234.57",
// "$.00", "$-1,234.50".  Every amount the loan code shows goes through
// LoanText::money, so it is the one place to change how money is written.

#include <QString>

struct LoanSymbols {
    QString decimal = QStringLiteral(".");
    QString thousands = QStringLiteral(",");
    QString currency = QStringLiteral("$");
};

namespace LoanText {

// The amount as money text.  A value that is not finite gives "".
QString money(double value, const LoanSymbols& symbols);

// The amount as money text shows it: rounded to cents, half away from zero
// on the shortest decimal form of the value (so 2.675 gives 2.68).
double roundedToCents(double value);

// The value rounded half away from zero to `places` decimals, written with
// "." and no grouping ("-1234.50"; a value that rounds to zero has no
// sign).  Works on the shortest decimal form of the value, not its binary
// expansion.  A value that is not finite gives "".
QString fixed(double value, int places);

// Digits grouped by three from the right with `separator` between groups.
QString grouped(const QString& digits, const QString& separator);

}  // namespace LoanText
