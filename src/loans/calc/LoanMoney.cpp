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
    return NumberText::moneyTextOfDigits(centsText(value), symbols);   // "-1234.50", "0.00", "-0.00"
}

bool withinLargestAmount(const BigNumber& value)
{
    static const BigNumber kLargest = BigNumber::fromString(QStringLiteral("1e66"));
    static const BigNumber kLargestBelow = -kLargest;
    return value < kLargest && kLargestBelow < value;
}

}   // namespace LoanCalc
