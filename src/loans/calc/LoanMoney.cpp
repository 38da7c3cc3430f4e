#include "loans/calc/LoanMoney.h"

#include <cmath>

namespace LoanCalc {

namespace {

// Positional text up to this many digits before the point; the largest
// amount a loan may reach has 66.
constexpr int kPositionalDigits = 1000;

// All the digits of a value as plain text ("-1234.5678"); "0" far below a
// cent or a rate's fourth decimal, where the text would turn scientific.
QString plainText(const BigNumber& value)
{
    static const BigNumber kTiny = BigNumber::fromString(QStringLiteral("1e-100"));
    if (value.abs() < kTiny)
        return QStringLiteral("0");
    return value.toString(10, false, kPositionalDigits);
}

QString centsText(const BigNumber& value) { return NumberText::roundedText(plainText(value), 2); }

}   // namespace

BigNumber fieldValue(const QString& text, const NumberSymbols& symbols)
{
    return BigNumber::fromString(NumberText::leadingNumber(text, symbols));
}

BigNumber roundedToCents(const BigNumber& value) { return BigNumber::fromString(centsText(value)); }

std::optional<BigNumber> centsWithin(const WideNumber& value, double log2Error)
{
    if (std::isnan(log2Error) || log2Error == HUGE_VAL)
        return std::nullopt;
    // In cents, exactly: 100 takes 7 bits more.  Its distance from the
    // nearest half cent, |c| - floor(|c|) - 1/2, is exact too.
    const long bits = value.precision() + 8;
    const WideNumber cents = WideNumber(std::int64_t(value.sign() < 0 ? -100 : 100), bits) * value;
    const WideNumber whole = cents.floor();
    const WideNumber fromHalf = (cents - whole) - WideNumber(std::int64_t(1), bits) / WideNumber(std::int64_t(2), bits);
    // The bound in cents, a hair wider for the rounding of these doubles.
    const double bound = log2Error + std::log2(100.0) + 1e-6;
    const bool straddles = fromHalf.sign() == 0 || fromHalf.log2Magnitude() <= bound;
    if (straddles && log2Error > kLog2HalfCentTolerance)
        return std::nullopt;
    const bool up = straddles || fromHalf.sign() > 0;
    const WideNumber rounded = up ? whole + WideNumber(std::int64_t(1), bits) : whole;
    if (rounded.sign() == 0)
        return BigNumber();
    // A whole number of cents: its text is exact.
    QString digits = rounded.toBigNumber().toString(10, false, kPositionalDigits);
    digits = digits.rightJustified(3, QLatin1Char('0'));
    digits.insert(digits.size() - 2, QLatin1Char('.'));
    if (value.sign() < 0)
        digits.prepend(QLatin1Char('-'));
    return BigNumber::fromString(digits);
}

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
