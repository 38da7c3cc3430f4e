#include "loans/calc/LoanMoney.h"

#include <algorithm>

namespace LoanCalc {

namespace {

// Positional text up to this many digits before the point; the largest
// amount a loan may reach has 66.
constexpr int kPositionalDigits = 1000;

// The significant digits an amount keeps before it is rounded to cents, and
// the decimals it keeps in any case.  256 bits hold 77 digits; the last few
// carry the rounding of the binary operations that made the amount.
constexpr int kKeptDigits = 40;
constexpr int kKeptDecimals = 10;

// All the digits of a value as plain text ("-1234.5678"); "0" far below a
// cent or a rate's fourth decimal, where the text would turn scientific.
QString plainText(const BigNumber& value)
{
    static const BigNumber kTiny = BigNumber::fromString(QStringLiteral("1e-100"));
    if (value.abs() < kTiny)
        return QStringLiteral("0");
    return value.toString(10, false, kPositionalDigits);
}

QString centsText(const BigNumber& value)
{
    const QString plain = plainText(value);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const qsizetype integerDigits = (point < 0 ? plain.size() : point) - (plain.startsWith(QLatin1Char('-')) ? 1 : 0);
    const int kept = std::max<int>(kKeptDecimals, kKeptDigits - int(integerDigits));
    return NumberText::roundedText(NumberText::roundedText(plain, kept), 2);
}

}   // namespace

BigNumber fieldValue(const QString& text, const NumberSymbols& symbols)
{
    return BigNumber::fromString(NumberText::leadingNumber(text, symbols));
}

BigNumber roundedToCents(const BigNumber& value) { return BigNumber::fromString(centsText(value)); }

QString moneyText(const BigNumber& value, const NumberSymbols& symbols)
{
    return NumberText::moneyTextOfDigits(centsText(value), symbols);   // "-1234.50", "0.00"
}

QString percentText(const BigNumber& value, const NumberSymbols& symbols)
{
    QString text = NumberText::roundedText(plainText(value), 4);
    text.replace(QLatin1Char('.'), symbols.decimal);
    return text + QLatin1Char('%');
}

bool withinLargestAmount(const BigNumber& value)
{
    static const BigNumber kLargest = BigNumber::fromString(QStringLiteral("1e66"));
    static const BigNumber kLargestBelow = -kLargest;
    return value < kLargest && kLargestBelow < value;
}

}   // namespace LoanCalc
