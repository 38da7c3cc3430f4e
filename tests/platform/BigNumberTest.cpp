/*
 * Checks BigNumber against text: reading numbers in bases 2, 8, 10 and 16, writing them in full or
 * scientific form, arithmetic at its fixed precision, rounding to places, and the BigNumberError
 * it throws. N and S make every expectation the string a number writes. The range test builds the
 * largest value with MPFR at BigNumber::kPrecisionBits to check the edge of the range.
 */
#include "platform/BigNumber.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

// The test works out the top of the range with MPFR itself.
#include <mpfr.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// N reads UTF-8 text in `base`; S writes a number in `base` as a std::string, so failures print as
// text.
BigNumber N(const char* text, int base = 10) { return BigNumber::fromString(QString::fromUtf8(text), base); }
std::string S(const BigNumber& n, int base = 10) { return n.toString(base).toStdString(); }

struct ReadCase {
    const char* text;
    int base;
    const char* expected;   // base-10 text of the value read
};

class BigNumberRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BigNumberRead, ReadsTheLeadingNumber)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(S(N(c.text, c.base)), c.expected) << c.text << " in base " << c.base;
}

// Reading skips leading spaces, takes a comma as the decimal point, and stops at the first
// character that cannot continue the number: "12x" gives 12, "1.2.3" gives 1.2, "2e" gives 2. Text
// with no number at its start, such as inf, nan, a 0x prefix or a bracket, reads as 0. Exponents
// are read only in base 10, so "1e5" in base 16 is 1×256 + 14×16 + 5 = 485.
INSTANTIATE_TEST_SUITE_P(
    Cases, BigNumberRead,
    ::testing::Values(ReadCase{"12.5", 10, "12.5"}, ReadCase{"  -5", 10, "-5"}, ReadCase{"+7", 10, "7"},
                      ReadCase{"3,25", 10, "3.25"}, ReadCase{"12x", 10, "12"}, ReadCase{"abc", 10, "0"},
                      ReadCase{"", 10, "0"}, ReadCase{"inf", 10, "0"}, ReadCase{"nan", 10, "0"},
                      ReadCase{"-inf", 10, "0"}, ReadCase{"0x1F", 16, "0"}, ReadCase{"FF", 16, "255"},
                      ReadCase{"ff", 16, "255"}, ReadCase{"101", 2, "5"}, ReadCase{"777", 8, "511"},
                      ReadCase{"1.5e3", 10, "1500"}, ReadCase{"1.5E-3", 10, "0.0015"}, ReadCase{"2e", 10, "2"},
                      ReadCase{"1e5", 16, "485"},   // no exponent outside base 10: "1E5" is hex
                      ReadCase{".5", 10, "0.5"}, ReadCase{"0.000", 10, "0"}, ReadCase{"-0", 10, "0"},
                      ReadCase{"12345678901234567890", 10, "12345678901234567890"}, ReadCase{"1.2.3", 10, "1.2"},
                      ReadCase{"(5)", 10, "0"}, ReadCase{"<RC0>5", 10, "0"}));

struct WriteCase {
    const char* value;   // base-10 text
    int base;
    const char* expected;
};

class BigNumberWrite : public ::testing::TestWithParam<WriteCase> {};

// 1e-129 is written in scientific form, while 1e-128 is written out with 127 zeros after the point
// before its 1. Large values carry an explicit exponent sign, as in 1.5e+200; hex digits are upper
// case, and -0 writes as 0.
TEST_P(BigNumberWrite, WritesCanonicalText)
{
    const WriteCase& c = GetParam();
    EXPECT_EQ(S(N(c.value), c.base), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BigNumberWrite,
                         ::testing::Values(WriteCase{"0.1", 10, "0.1"}, WriteCase{"2", 10, "2"},
                                           WriteCase{"-0", 10, "0"}, WriteCase{"255", 16, "FF"},
                                           WriteCase{"-255", 16, "-FF"}, WriteCase{"2", 2, "10"},
                                           WriteCase{"511", 8, "777"}, WriteCase{"1e-129", 10, "1e-129"},
                                           WriteCase{"1e-128", 10, "0." "0000000000" "0000000000" "0000000000"
                                                                     "0000000000" "0000000000" "0000000000"
                                                                     "0000000000" "0000000000" "0000000000"
                                                                     "0000000000" "0000000000" "0000000000"
                                                                     "0000000" "1"},
                                           // clang-format on
                                           WriteCase{"1.5e200", 10, "1.5e+200"},
                                           WriteCase{"-2.5e300", 10, "-2.5e+300"}));

TEST(BigNumber, PrecisionOfTheCommonCases)
{
    // 1/3 writes 76 threes, and at that rounding the binary error of 0.1 + 0.2, of 1/3 × 3 and of
    // √2 × √2 does not show. The 20-digit product comes out exact, with all 40 digits.
    EXPECT_EQ(S(N("0.1") + N("0.2")), "0.3");
    EXPECT_EQ(S(N("1") / N("3") * N("3")), "1");
    EXPECT_EQ(S(N("1") / N("3")), "0." + std::string(76, '3'));
    EXPECT_EQ(S(N("12345678901234567890") * N("98765432109876543210")), "1219326311370217952237463801111263526900");
    EXPECT_EQ(S(N("2").sqrt() * N("2").sqrt()), "2");
    EXPECT_EQ(S(N("10") - N("4")), "6");
}

TEST(BigNumber, PowersOfTwoSwitchToScientificAboveTheThreshold)
{
    BigNumber p = 1;
    for (int i = 0; i < 128; ++i)
        p *= 2;
    // 2^128 in base 2 is written out as 1 followed by 128 zeros. 2^129 switches to scientific
    // form, with its exponent 129 written in binary as 10000001, yet in base 16 it is still
    // written in full.
    EXPECT_EQ(S(p, 2), "1" + std::string(128, '0'));
    EXPECT_EQ(S(p * 2, 2), "1*10^10000001");
    EXPECT_EQ(S(p * 2, 16), "200000000000000000000000000000000");   // 33 hex digits: lead exponent 32
}

TEST(BigNumber, LargeIntegersKeepSignificantDigitsThenZeros)
{
    // 1e100 + 1 has 101 digits, more than are written significantly, so the final 1 is lost and
    // the places after the significant digits are filled with zeros.
    BigNumber v = N("1e100") + N("1");
    EXPECT_EQ(S(v), "1" + std::string(100, '0'));
}

TEST(BigNumber, FloorAndOtherBases)
{
    // floor rounds toward minus infinity: -2.5 gives -3 in any base, 2.5 gives 2 (10 in base 2),
    // and floor(-0.5) + 1 is -1 + 1 = 0.
    EXPECT_EQ(S(N("-2.5").floor()), "-3");
    EXPECT_EQ(S(N("2.5").floor(), 2), "10");
    EXPECT_EQ(S(N("-2.5").floor(), 16), "-3");
    EXPECT_EQ(S(N("-0.5").floor() + N("1")), "0");
}

TEST(BigNumber, RoundingToPlacesWorksOnTheDecimalDigits)
{
    // Rounding to two places works on the decimal digits read, and halves go up even though 2.675
    // and 1.005 are not exact in binary. 9.995 carries into 10.00, and -0.001 keeps its sign as
    // -0.00.
    EXPECT_EQ(N("2.675").toString(10, false, 128, 2, false).toStdString(), "2.68");
    EXPECT_EQ(N("1.005").toString(10, false, 128, 2, false).toStdString(), "1.01");
    EXPECT_EQ(N("0.125").toString(10, false, 128, 2, false).toStdString(), "0.13");
    EXPECT_EQ(N("9.995").toString(10, false, 128, 2, false).toStdString(), "10.00");
    EXPECT_EQ(N("2.5").toString(10, false, 128, 0, true).toStdString(), "3");
    // The last argument is written as the decimal point, so 1.5 at three places gives 1,500.
    EXPECT_EQ(N("1.5").toString(10, false, 128, 3, false, QStringLiteral(",")).toStdString(), "1,500");
    EXPECT_EQ(N("-0.001").toString(10, false, 128, 2, false).toStdString(), "-0.00");
}

struct PowerCase {
    const char* base;
    const char* exponent;
    // The result's text, or its first digits (70 of them, from an exact
    // decimal computation) where 1.005 held in binary shows in the last.
    const char* expected;
};

TEST(BigNumber, PowersWholeAndFractional)
{
    // Negative bases work with whole exponents, 4 ^ 0.5 gives exactly 2, and 10 ^ -400 falls below
    // a double's range but is still written as 1e-400.
    const PowerCase cases[] = {
        {"2", "10", "1024"},
        {"-2", "3", "-8"},
        {"-2", "-2", "0.25"},
        {"1.005", "0", "1"},
        {"1.005", "1", "1.005"},
        {"0", "2", "0"},
        {"4", "0.5", "2"},
        {"10", "-400", "1e-400"},
        {"1.005", "360", "6.022575212263216184054046808916148587819505467089649936224995578068480"},
        // A rate compounded monthly and paid every two weeks: 1.005 ^ (12 / 26).
        {"1.005", "0.4615384615384615384615384615384615384615384615384615384615384615384615384615",
         "1.002304593739038188592481910883591953531208160852103284131164034920078"},
    };
    for (const PowerCase& c : cases) {
        const std::string result = S(N(c.base).pow(N(c.exponent)));
        // An expectation longer than 60 characters is a prefix: the result is cut to its length
        // before the comparison.
        if (std::strlen(c.expected) > 60)
            EXPECT_EQ(result.substr(0, std::strlen(c.expected)), c.expected) << c.base << " ^ " << c.exponent;
        else
            EXPECT_EQ(result, c.expected) << c.base << " ^ " << c.exponent;
    }
    // The exponent 12 / 26 computed by BigNumber and the same exponent read from its 76 written
    // digits give the same power.
    EXPECT_EQ(S(N("1.005").pow(N("12") / N("26"))), S(N("1.005").pow(N(cases[9].exponent))));
}

TEST(BigNumber, PowersThatHaveNoValueThrow)
{
    try {
        (void)N("-8").pow(N("0.5"));
        FAIL() << "a fractional power of a negative number did not throw";
    } catch (const BigNumberError& e) {
        EXPECT_NE(std::string(e.what()).find("power: -8 ^ 0.5"), std::string::npos) << e.what();
    }
    // 0 to a negative power throws, and so does a power whose result passes the range.
    EXPECT_THROW((void)N("0").pow(N("-1")), BigNumberError);
    EXPECT_THROW((void)N("1e99999999999999").pow(N("1e9")), BigNumberError);
}

TEST(BigNumber, FailuresThrowAndNameTheOperation)
{
    try {
        (void)(N("12") / N("0"));
        FAIL() << "division by zero did not throw";
    } catch (const BigNumberError& e) {
        EXPECT_NE(std::string(e.what()).find("divide: 12 / 0"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)N("-4").sqrt(), BigNumberError);
    EXPECT_THROW(BigNumber(std::numeric_limits<double>::infinity()), BigNumberError);
    EXPECT_THROW(BigNumber(std::nan("")), BigNumberError);
    EXPECT_THROW((void)N("1e9999999999999999999"), BigNumberError);
    BigNumber huge = N("1e99999999999999");
    // Squaring doubles the decimal exponent each round, so within 64 rounds 1e99999999999999
    // passes the range and a multiplication throws.
    EXPECT_THROW(for (int i = 0; i < 64; ++i) huge = huge * huge, BigNumberError);
    EXPECT_THROW((void)N("1e400").toDouble(), BigNumberError);
    EXPECT_THROW((void)N("1e30").toInt64(), BigNumberError);
}

TEST(BigNumber, ComparisonAndConversions)
{
    EXPECT_EQ(N("1.5").compare(N("2")), -1);
    EXPECT_EQ(N("2").compare(N("1.5")), 1);
    EXPECT_TRUE(N("0.30") == N("0.3"));
    EXPECT_TRUE(N("-1") < N("0"));
    // toInt64 drops the fraction toward zero: -7.9 gives -7.
    EXPECT_EQ(N("-7.9").toInt64(), -7);
    EXPECT_DOUBLE_EQ(N("0.25").toDouble(), 0.25);
    EXPECT_EQ(S(BigNumber(0.5)), "0.5");
    EXPECT_TRUE(BigNumber().isZero());
    EXPECT_TRUE(N("-3").isNegative());
    // A default BigNumber is zero, and its negation writes as 0, not -0.
    EXPECT_EQ(S(-BigNumber()), "0");
}

}   // namespace

TEST(BigNumber, HugeWholeNumbersInOtherBasesAreScientific)
{
    // Values far too large to write digit by digit come out in scientific form in bases 16 and 2,
    // both as they are and after floor, and stay under 120 characters.
    const BigNumber huge = N("1e1000000000000000000");
    const std::string hex = S(huge, 16);
    EXPECT_NE(hex.find("*10^"), std::string::npos);
    EXPECT_LT(hex.size(), 120u);
    EXPECT_EQ(S(huge.floor(), 2).find("*10^") != std::string::npos, true);
}

// The scientific form written in bases 2, 8 and 16 reads back as the same
// number, with its exponent in the same base.
TEST(BigNumber, ScientificFormOfOtherBasesReadsBack)
{
    const BigNumber values[] = {N("1e400"), -N("1e400"), N("3") * N("1e500"), N("1e1000000000000000000")};
    for (int base : {2, 8, 16}) {
        for (const BigNumber& v : values) {
            const QString text = v.toString(base);
            ASSERT_TRUE(text.contains("*10^")) << text.toStdString();
            EXPECT_EQ(BigNumber::fromString(text, base), v) << text.toStdString();
        }
    }
    EXPECT_EQ(S(N("1.8*10^3", 16)), "6144");   // 1.5 x 16^3
    EXPECT_EQ(S(N("-1*10^-1", 16)), "-0.0625");
    EXPECT_EQ(S(N("11*10^11", 2)), "24");   // 3 x 2^3
    // An exponent with no digits counts as 0; one too large for the range throws.
    EXPECT_EQ(S(N("1*10^", 16)), "1");      // no exponent digits
    EXPECT_THROW(N("1*10^FFFFFFFFFFFFFFFFFFFF", 16), BigNumberError);
}

// The largest value written in decimal, at 76 digits or fewer, rounds up
// past the range; such a text still reads back as the largest value, while
// one beyond that rounding is too large.
TEST(BigNumber, TheTopOfTheRangeReadsBackFromItsDecimalText)
{
    // The largest value's significant digits, rounded to nearest or up.
    const auto topDigits = [](int count, mpfr_rnd_t rounding, long long& exponent) {
        // mpfr_nextbelow on +infinity gives the largest finite value at BigNumber's precision.
        // mpfr_get_str returns `count` digits with the point before the first, so the value is
        // 0.digits × 10^exponent.
        mpfr_t m;
        mpfr_init2(m, BigNumber::kPrecisionBits);
        mpfr_set_inf(m, 1);
        mpfr_nextbelow(m);
        mpfr_exp_t e = 0;
        char* raw = mpfr_get_str(nullptr, &e, 10, count, m, rounding);
        const QString digits = QString::fromLatin1(raw);
        mpfr_free_str(raw);
        mpfr_clear(m);
        exponent = e;
        return digits;
    };
    long long e = 0;
    const QString nearest = topDigits(76, MPFR_RNDN, e);
    const BigNumber top = BigNumber::fromString(QStringLiteral("0.%1e%2").arg(nearest).arg(e));
    QString written = top.toString();
    // The point is dropped, and trailing zeros are trimmed from the MPFR digits, so that the two
    // are compared digit by digit.
    written.remove('.');
    EXPECT_TRUE(written.startsWith(QString(nearest).remove(QRegularExpression("0+$")))) << written.toStdString();
    EXPECT_EQ(BigNumber::fromString(top.toString()), top);
    EXPECT_EQ(BigNumber::fromString("-" + top.toString()), -top);

    long long e17 = 0;
    const QString up17 = topDigits(17, MPFR_RNDU, e17);   // what a display at 16 places shows
    EXPECT_EQ(BigNumber::fromString(QStringLiteral("0.%1e%2").arg(up17).arg(e17)), top);

    // One more power of ten throws, as do the other texts past that rounded-up value.
    EXPECT_THROW(BigNumber::fromString(QStringLiteral("0.%1e%2").arg(up17).arg(e17 + 1)), BigNumberError);
    EXPECT_THROW(BigNumber::fromString(QStringLiteral("0.99e%1").arg(e17)), BigNumberError);
    EXPECT_THROW(N("1e9000000000000000000"), BigNumberError);
}

TEST(BigNumber, ToInt64TakesTheWholePartOrThrowsWhateverTheSize)
{
    const struct {
        const char* value;
        bool fits;
        std::int64_t expected;
    } cases[] = {
        {"-7.9", true, -7},
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807.9", true, std::numeric_limits<std::int64_t>::max()},
        {"1e-1000000000000000000", true, 0},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"1e1000000000000000000", false, 0},   // its integer would not fit in memory
        {"-1e1000000000000000000", false, 0},
    };
    // Values inside the int64 range, ends included, take their whole part: 9223372036854775807.9
    // gives the maximum, and a tiny positive value gives 0. One past either end throws.
    for (const auto& c : cases) {
        if (c.fits)
            EXPECT_EQ(N(c.value).toInt64(), c.expected) << c.value;
        else
            EXPECT_THROW((void)N(c.value).toInt64(), BigNumberError) << c.value;
    }
}

TEST(BigNumber, AMovedFromNumberIsZeroNeverNaN)
{
    BigNumber a = N("5");
    // The move leaves `a` as zero, so the later a + 2 gives 2.
    BigNumber b(std::move(a));
    EXPECT_EQ(S(b), "5");
    EXPECT_EQ(S(a), "0");   // NOLINT(bugprone-use-after-move): what is left must still be a number
    EXPECT_EQ(S(a + N("2")), "2");
}
