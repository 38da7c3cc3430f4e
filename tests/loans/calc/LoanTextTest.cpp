/*
 * Checks LoanText: money written in given symbols, no text for values that are not finite numbers,
 * and rounding to cents.
 */
#include "loans/calc/LoanText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const LoanSymbols kDollar;
// The first symbol is the decimal separator and the second the group separator, as the euro row
// below shows.
const LoanSymbols kEuro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};

struct MoneyCase {
    double value;
    const LoanSymbols* symbols;
    const char* text;
};

TEST(LoanText, MoneyInTheSymbolsGiven)
{
    // Zero shows no digit before the point, the sign follows the symbol, and 2.675, whose double
    // lies just below it, still rounds up because the decimal form is rounded.
    const MoneyCase cases[] = {
        {1234567.891, &kDollar, "$1,234,567.89"},
        {1234.5, &kDollar, "$1,234.50"},
        {0, &kDollar, "$.00"},
        {0.5, &kDollar, "$.50"},
        {-1234.5, &kDollar, "$-1,234.50"},
        {1234567890123, &kDollar, "$1,234,567,890,123.00"},
        {2.675, &kDollar, "$2.68"},          // half up on the decimal form
        {0.995, &kDollar, "$1.00"},
        {-0.001, &kDollar, "$.00"},          // rounds to zero: no sign
        {1234567.891, &kEuro, "€1.234.567,89"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(LoanText::money(c.value, *c.symbols), QString::fromUtf8(c.text)) << c.value;
}

TEST(LoanText, NoTextForValuesThatAreNotNumbers)
{
    // NaN and infinity give an empty string rather than any digits.
    EXPECT_EQ(LoanText::money(std::numeric_limits<double>::quiet_NaN(), kDollar), QString());
    EXPECT_EQ(LoanText::money(std::numeric_limits<double>::infinity(), kDollar), QString());
}

TEST(LoanText, RoundedToCentsIsTheValueAsShown)
{
    EXPECT_DOUBLE_EQ(LoanText::roundedToCents(1199.1047), 1199.10);
    EXPECT_DOUBLE_EQ(LoanText::roundedToCents(552.685), 552.69);
    // Halves round away from zero on either sign: −16.665 gives −16.67.
    EXPECT_DOUBLE_EQ(LoanText::roundedToCents(-16.665), -16.67);
}

}  // namespace
