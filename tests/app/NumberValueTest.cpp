// Values read from and written to text with the symbols and base passed in.

#include "app/NumberValue.h"

#include <gtest/gtest.h>

namespace {

// The braces give decimal, grouping and currency.
const NumberSymbols kUs{QStringLiteral("."), QStringLiteral(","), QStringLiteral("$")};
const NumberSymbols kEurope{QStringLiteral(","), QStringLiteral("."), QStringLiteral("kr.")};

// Unformats with the given symbols, then reads in the given base: the space in "7FFF FFFF" goes, a
// fraction outside base 10 is dropped, and text with no number reads as zero.
TEST(NumberValue, ReadsShownTextInEachBase)
{
    struct Row {
        const char* text;
        NumberSymbols symbols;
        int base;
        const char* value;
    };
    const Row rows[] = {
        {"$-1,234.50", kUs, 10, "-1234.5"},
        {"kr.1.234,5", kEurope, 10, "1234.5"},
        {"100,5", kEurope, 10, "100.5"},   // the amount as shown
        {"7FFF FFFF", kUs, 16, "2147483647"},
        {"FF.8", kUs, 16, "255"},                 // outside base 10 the fraction goes
        {"Divide by zero error", kUs, 10, "0"},   // no number: zero
        {"", kUs, 10, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(NumberValue::read(QString::fromUtf8(r.text), r.symbols, r.base),
                  BigNumber::fromString(QString::fromLatin1(r.value)));
    }
}

TEST(NumberValue, ScientificWholeNumbersOutsideBase10ReadBackWhole)
{
    // In base 16, root two times 10^400 is written with "*10^", and that text must read back as
    // the floored whole value under either symbol set.
    const BigNumber huge = BigNumber(2).sqrt() * BigNumber::fromString("1e400");
    for (const NumberSymbols& symbols : {kUs, kEurope}) {
        const QString text = NumberValue::text(huge, 16);
        ASSERT_TRUE(text.contains("*10^")) << text.toStdString();
        EXPECT_EQ(NumberValue::read(text, symbols, 16), huge.floor());
    }
}

TEST(NumberValue, WritesCanonicalText)
{
    EXPECT_EQ(NumberValue::text(BigNumber::fromString("-2.5"), 10), "-2.5");
    EXPECT_EQ(NumberValue::text(BigNumber::fromString("-2.5"), 16), "-3");   // the whole part, floored
    // 255 in base 2 is written as eight ones.
    EXPECT_EQ(NumberValue::text(BigNumber(255), 2), "11111111");
    // With 15 as the third argument, 1e20 is written in exponent form.
    EXPECT_EQ(NumberValue::text(BigNumber::fromString("1e20"), 10, 15), "1e+20");
}

}   // namespace
