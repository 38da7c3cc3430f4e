#include "loans/calc/LoanMoney.h"

#include <QLocale>

#include <cmath>

namespace LoanCalc {

namespace {

// Positional text up to this many digits before the point; the largest
// amount a loan may reach has 66.
constexpr int kPositionalDigits = 1000;

QString centsText(const BigNumber& value)
{
    // Far below a cent (where the text would turn scientific) is zero.
    static const BigNumber kTiny = BigNumber::fromString(QStringLiteral("0.001"));
    if (value.abs() < kTiny)
        return QStringLiteral("0.00");
    return value.toString(10, false, kPositionalDigits, 2, false);
}

}   // namespace

BigNumber decimal(double value)
{
    if (!std::isfinite(value))
        return BigNumber(value);   // throws with the value named
    return BigNumber::fromString(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

BigNumber roundedToCents(const BigNumber& value) { return BigNumber::fromString(centsText(value)); }

QString moneyText(const BigNumber& value, const NumberSymbols& symbols)
{
    QString text = centsText(value);   // "-1234.50", "0.00", "-0.00"
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QStringLiteral("00") : text.mid(point + 1);
    if (integer == QLatin1String("0"))
        integer.clear();
    const bool zero = integer.isEmpty() && fraction == QLatin1String("00");

    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += symbols.grouping;
        grouped += integer.at(i);
    }
    return symbols.currency + (negative && !zero ? QStringLiteral("-") : QString()) + grouped + symbols.decimal +
           fraction;
}

bool withinLargestAmount(const BigNumber& value)
{
    static const BigNumber kLargest = BigNumber::fromString(QStringLiteral("1e66"));
    static const BigNumber kLargestBelow = -kLargest;
    return value < kLargest && kLargestBelow < value;
}

}   // namespace LoanCalc
