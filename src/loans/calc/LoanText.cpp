/*
 * Rounds and formats amounts by working on decimal text rather than on binary arithmetic. fixed
 * rounds the shortest decimal form of a value by hand, and grouped inserts separators.
 * roundedToCents and money both build on fixed, so a rounded value and its shown text agree.
 */
#include "loans/calc/LoanText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace LoanText {

QString fixed(double value, int places)
{
    if (!std::isfinite(value))
        return QString();
    // Rounding starts from the shortest decimal text of the magnitude, so 2.675 is seen as the
    // digits 2, 6, 7, 5; the sign is added back at the end.
    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? shortest : shortest.left(point);
    QString fraction = point < 0 ? QString() : shortest.mid(point + 1);
    bool roundUp = false;
    if (fraction.size() > places) {
        roundUp = fraction.at(places) >= QLatin1Char('5');
        fraction.truncate(places);
    }
    fraction = fraction.leftJustified(places, QLatin1Char('0'));
    QString digits = integer + fraction;
    // The carry runs leftwards from the last digit: 9.995 to 2 places gives digits "999", all
    // become "0" and a "1" is prepended, so the text is "10.00".
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    integer = digits.left(digits.size() - places);
    fraction = digits.right(places);
    // Tested after rounding, so -0.004 gives "0.00" rather than "-0.00".
    const bool allZero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    QString text = integer;
    if (places > 0)
        text += QLatin1Char('.') + fraction;
    if (value < 0 && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString grouped(const QString& digits, const QString& separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

double roundedToCents(double value)
{
    if (!std::isfinite(value))
        return value;
    // Read back in the C locale because fixed always writes "." as the point.
    return QLocale::c().toDouble(fixed(value, 2));
}

QString money(double value, const LoanSymbols& symbols)
{
    QString text = fixed(value, 2);
    if (text.isEmpty())
        return text;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integer = text.left(point);
    // A zero integer part is dropped, so 0.5 shows as "$.50".
    if (integer == QLatin1String("0"))
        integer.clear();
    return symbols.currency + (negative ? QStringLiteral("-") : QString()) + grouped(integer, symbols.thousands) +
           symbols.decimal + text.mid(point + 1);
}

}  // namespace LoanText
