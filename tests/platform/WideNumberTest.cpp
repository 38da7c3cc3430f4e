#include "platform/WideNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

BigNumber N(const char* text) { return BigNumber::fromString(QString::fromLatin1(text)); }

TEST(WideNumber, ReadsTheDecimalABigNumberStandsFor)
{
    // 0.1 at 256 bits is a binary value a hair off a tenth; read wider it
    // is a tenth to the wider precision, so ten of them make 1 exactly
    // after rounding back.
    const WideNumber tenth(N("0.1"), 2048);
    EXPECT_EQ(tenth.precision(), 2048);
    WideNumber sum(std::int64_t(0), 2048);
    for (int i = 0; i < 10; ++i)
        sum += tenth;
    EXPECT_EQ(sum.toBigNumber(), BigNumber(1));
    EXPECT_LT(std::fabs((sum - WideNumber(std::int64_t(1), 2048)).log2Magnitude() + 2048), 8);
    EXPECT_EQ(WideNumber(N("-123456789012345678901234567890.25"), 512).toBigNumber().toString(),
              "-123456789012345678901234567890.25");
}

TEST(WideNumber, Arithmetic)
{
    const WideNumber a(std::int64_t(3), 300);
    const WideNumber b(std::int64_t(4), 300);
    EXPECT_EQ((a * b - a / b).toBigNumber(), N("11.25"));
    EXPECT_EQ((-a).sign(), -1);
    EXPECT_TRUE(a < b);
    EXPECT_EQ(WideNumber(N("2.75"), 100).floor().toBigNumber(), 2);
    EXPECT_EQ(WideNumber(N("-2.25"), 100).floor().toBigNumber(), -3);
    EXPECT_DOUBLE_EQ(WideNumber(std::int64_t(1024), 100).log2Magnitude(), 10);
    EXPECT_EQ(WideNumber(std::int64_t(0), 100).log2Magnitude(), -HUGE_VAL);
    // e^(ln(1 + x)) - 1 gives x back.
    const WideNumber x(N("0.005"), 400);
    EXPECT_EQ(x.log1p().expm1().toBigNumber().toString(), "0.005");
}

TEST(WideNumber, NoNumberThrows)
{
    const WideNumber one(std::int64_t(1), 128);
    EXPECT_THROW(one / WideNumber(std::int64_t(0), 128), BigNumberError);
    EXPECT_THROW(WideNumber(std::int64_t(-1), 128).log1p(), BigNumberError);
    EXPECT_THROW(WideNumber(N("1e100000000"), 128).expm1(), BigNumberError);
}

}   // namespace
