#include "LoanTestInputs.h"
#include "loans/calc/LoanCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LoanCalc;

namespace {

const NumberSymbols kDollar;

using LoanTest::Daily;
using LoanTest::MonthlyApr;

using LoanTest::loan;

struct PaymentCase {
    const char* source;
    LoanInputs in;
    double raw;        // the exact payment of the reference
    double tolerance;  // as the reference gives it
    const char* shown;
};

// Payments against outside references: the loan window's own figures and
// the tests of numpy-financial (pmt), HyperFormula (PMT) and the Excel PMT
// example that xlfunctions tests.  Their rate per period is the annual rate
// over 12 with monthly compounding and monthly payments.
TEST(LoanPayment, MatchesReferences)
{
    const PaymentCase cases[] = {
        {"200,000 at 6 % monthly over 360 months", loan(200000, 6, 360, Months, Monthly, MonthlyApr), 1199.10,
         0.005, "$1,199.10"},
        {"the same paid bi-weekly", loan(200000, 6, 30, Years, BiWeekly, MonthlyApr), 552.69, 0.005, "$552.69"},
        {"the same paid weekly", loan(200000, 6, 30, Years, Weekly, MonthlyApr), 276.19, 0.005, "$276.19"},
        {"the same compounded daily", loan(200000, 6, 360, Months, Monthly, Daily), 1200.97, 0.005, "$1,200.97"},
        {"10,000 at 5 % over 6 months", loan(10000, 5, 6, Months, Monthly, MonthlyApr), 1691.06, 0.005,
         "$1,691.06"},
        {"numpy-financial pmt(0.08/12, 60, 15000)", loan(15000, 8, 60, Months, Monthly, MonthlyApr), 304.145914,
         304.145914 * 1e-7, "$304.15"},
        {"numpy-financial pmt(0.3, 12, 2000)", loan(2000, 360, 12, Months, Monthly, MonthlyApr), 626.90814,
         626.90814 * 1e-7, "$626.91"},
        {"numpy-financial pmt(0.8, 3, 20000)", loan(20000, 960, 3, Months, Monthly, MonthlyApr), 19311.258,
         19311.258 * 1e-7, "$19,311.26"},
        {"HyperFormula PMT(1%, 360, 10000)", loan(10000, 12, 360, Months, Monthly, MonthlyApr), 102.86125969255,
         1e-9, "$102.86"},
        {"HyperFormula PMT(1%, 360, 100000)", loan(100000, 12, 30, Years, Monthly, MonthlyApr), 1028.6125969255,
         1e-8, "$1,028.61"},
        {"Excel PMT(8%/12, 10, 10000)", loan(10000, 8, 10, Months, Monthly, MonthlyApr), 1037.03, 0.005,
         "$1,037.03"},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.source);
        ASSERT_EQ(refusal(amountFinanced(c.in).amount, c.in), Refusal::None);
        const LoanResult r = calculate(c.in);
        EXPECT_NEAR(r.rawPayment, c.raw, c.tolerance);
        EXPECT_EQ(resultTexts(r, kDollar).payment, QString::fromLatin1(c.shown));
    }
}

TEST(LoanPayment, AmountsAreRoundedToCentsAsShown)
{
    EXPECT_DOUBLE_EQ(roundedToCents(1199.1047), 1199.10);
    EXPECT_DOUBLE_EQ(roundedToCents(552.685), 552.69);
    EXPECT_DOUBLE_EQ(roundedToCents(-16.665), -16.67);
    EXPECT_TRUE(std::isnan(roundedToCents(std::nan(""))));
}

TEST(LoanPayment, RatePerPeriodIsTheEquivalentOfTheCompoundedRate)
{
    EXPECT_NEAR(ratePerPeriod(6, 12, 12), 0.005, 1e-15);
    EXPECT_DOUBLE_EQ(ratePerPeriod(6, 12, 26), std::pow(1.005, 12.0 / 26.0) - 1);
    EXPECT_DOUBLE_EQ(ratePerPeriod(6, 365, 12), std::pow(1 + 0.06 / 365, 365.0 / 12.0) - 1);
}

TEST(LoanPayment, ReferenceLoanResults)
{
    const LoanResult r = calculate(LoanTest::referenceLoan());
    EXPECT_EQ(r.c, 12);
    EXPECT_EQ(r.f, 12);
    EXPECT_EQ(r.n, 360);
    EXPECT_NEAR(r.rate, 0.005, 1e-15);
    const LoanResultTexts t = resultTexts(r, kDollar);
    EXPECT_EQ(t.payment, "$1,199.10");
    EXPECT_EQ(t.totalPayments, "360");
    EXPECT_EQ(t.yearlyPrincipalInterest, "$14,389.20");
    EXPECT_EQ(t.grossPayment, "");
    EXPECT_EQ(t.principal, "$200,000.00");
    // The last payment settles the balance: charges are what was paid.
    EXPECT_EQ(t.financeCharges, "$231,677.06");
    EXPECT_EQ(t.totalCost, "$431,677.06");
    EXPECT_EQ(t.salesTax, "");
}

TEST(LoanPayment, YearlyPrincipalAndInterestOfALoanShorterThanAYear)
{
    const LoanResult r = calculate(loan(10000, 5, 6, Months, Monthly, MonthlyApr));
    EXPECT_EQ(resultTexts(r, kDollar).yearlyPrincipalInterest, "$10,146.36");
}

TEST(LoanPayment, ResultTextsInOtherSymbols)
{
    const NumberSymbols euro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    const LoanResultTexts t = resultTexts(calculate(LoanTest::referenceLoan()), euro);
    EXPECT_EQ(t.payment, QString::fromUtf8("€1.199,10"));
    EXPECT_EQ(t.totalCost, QString::fromUtf8("€431.677,06"));
    EXPECT_EQ(t.totalPayments, "360");
}

TEST(LoanPayment, GrossPaymentAddsTheYearlyHomeCostsPerPayment)
{
    LoanInputs in = loan(0, 6, 360, Months, Monthly, MonthlyApr);
    in.homePrice = 250000;
    in.homeDown = 50000;
    in.propertyTax = 3000;
    in.homeInsurance = 1200;
    in.pmi = 600;
    const LoanResult monthly = calculate(in);
    ASSERT_TRUE(monthly.grossPayment.has_value());
    EXPECT_DOUBLE_EQ(*monthly.grossPayment, monthly.payment + 400);

    in.duration = 30;
    in.durationIndex = Years;
    in.frequencyIndex = Weekly;
    const LoanResult weekly = calculate(in);
    ASSERT_TRUE(weekly.grossPayment.has_value());
    EXPECT_DOUBLE_EQ(*weekly.grossPayment, 4800.0 / 52 + weekly.payment);

    in.homePrice = 0;
    in.amountFinanced = 200000;
    EXPECT_FALSE(calculate(in).grossPayment.has_value());
}

TEST(AmountFinanced, HomePriceWinsOverTheVehicle)
{
    LoanInputs in;
    in.amountFinanced = 5;
    in.homePrice = 250000;
    in.homeDown = 50000;
    in.vehiclePrice = 20000;
    in.salesTaxRate = 6;
    const AmountFinanced a = amountFinanced(in);
    EXPECT_EQ(a.source, AmountSource::Home);
    EXPECT_DOUBLE_EQ(a.amount, 200000);
    EXPECT_DOUBLE_EQ(a.salesTax, 0);
}

TEST(AmountFinanced, VehicleTaxIsOnThePriceLessTheTradeIn)
{
    LoanInputs in;
    in.vehiclePrice = 20000;
    in.tradeIn = 5000;
    in.salesTaxRate = 6;
    in.owedOnTrade = 2000;
    in.vehicleDown = 1000;
    const AmountFinanced a = amountFinanced(in);
    EXPECT_EQ(a.source, AmountSource::Vehicle);
    EXPECT_DOUBLE_EQ(a.salesTax, 900);
    EXPECT_DOUBLE_EQ(a.amount, 16900);

    in.amountFinanced = 1;
    in.annualRate = 6;
    in.duration = 12;
    EXPECT_EQ(resultTexts(calculate(in), kDollar).salesTax, "$900.00");
}

TEST(AmountFinanced, WorkedOutAmountIsInCentsAsItsFieldShowsIt)
{
    LoanInputs in;
    in.vehiclePrice = 9999.99;
    in.salesTaxRate = 6.5;   // 649.99935 of tax
    EXPECT_DOUBLE_EQ(amountFinanced(in).amount, 10649.99);
}

TEST(AmountFinanced, TypedAmountWhenNoPriceIsAboveZero)
{
    LoanInputs in;
    in.amountFinanced = 1234.567;
    in.homePrice = -5;
    in.vehiclePrice = 0;
    const AmountFinanced a = amountFinanced(in);
    EXPECT_EQ(a.source, AmountSource::Typed);
    EXPECT_DOUBLE_EQ(a.amount, 1234.567);
}

struct RefusalCase {
    const char* what;
    double amount;
    double rate;
    double duration;
    int unit;
    int frequency;
    Refusal expected;
};

TEST(LoanRefusal, AmountThenRateThenDuration)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RefusalCase cases[] = {
        {"all zero: amount first", 0, 0, 0, Months, Monthly, Refusal::Amount},
        {"rate zero", 1000, 0, 12, Months, Monthly, Refusal::Rate},
        {"duration empty", 1000, 6, 0, Months, Monthly, Refusal::Duration},
        {"duration under one whole unit", 1000, 6, 0.5, Years, Weekly, Refusal::Duration},
        {"duration not a number", 1000, 6, nan, Months, Monthly, Refusal::Duration},
        {"negative duration", 1000, 6, -12, Months, Monthly, Refusal::DurationRange},
        {"one month weekly is 4 payments", 1000, 6, 1, Months, Weekly, Refusal::None},
        {"one month monthly", 1000, 6, 1, Months, Monthly, Refusal::None},
        {"100 years weekly is 5,200 payments", 1000, 6, 100, Years, Weekly, Refusal::None},
        {"101 years weekly", 1000, 6, 101, Years, Weekly, Refusal::DurationRange},
        {"5,200 months", 1000, 6, 5200, Months, Monthly, Refusal::None},
        {"5,201 months", 1000, 6, 5201, Months, Monthly, Refusal::DurationRange},
        {"a billion years", 1000, 6, 1e9, Years, Monthly, Refusal::DurationRange},
        {"beyond any whole number", 1000, 6, 1e300, Years, Weekly, Refusal::DurationRange},
        {"no duration unit", 1000, 6, 12, -1, Monthly, Refusal::DurationRange},
        {"no frequency", 1000, 6, 12, Months, -1, Refusal::DurationRange},
        {"negative amount and rate are calculated", -1000, -6, 12, Months, Monthly, Refusal::None},
    };
    for (const RefusalCase& c : cases) {
        LoanInputs in = loan(c.amount, c.rate, c.duration, c.unit, c.frequency, MonthlyApr);
        EXPECT_EQ(refusal(c.amount, in), c.expected) << c.what;
    }
}

TEST(LoanRefusal, DurationNoticeNamesTheRange)
{
    EXPECT_FALSE(durationNoticeTitle().isEmpty());
    EXPECT_TRUE(durationNoticeText().contains("1 to 5,200 payments"));
}

struct CountCase {
    double duration;
    int unit;
    int frequency;
    qint64 n;
};

TEST(LoanDuration, PaymentCountIsTruncated)
{
    const CountCase cases[] = {
        {1, Months, Weekly, 4},          // 52 / 12 = 4.33
        {18, Months, Weekly, 78},
        {23, Months, Weekly, 99},        // 99.67
        {1, Months, BiWeekly, 2},
        {1, Months, SemiMonthly, 2},
        {30, Years, BiWeekly, 780},
        {2.5, Years, Monthly, 24},       // whole units: 2 years
        {1000, Months, Monthly, 1000},
    };
    for (const CountCase& c : cases) {
        const qint64 units = durationUnits(c.duration);
        EXPECT_EQ(paymentCount(c.frequency, duration(c.unit, units)), c.n) << c.duration;
    }
}

TEST(LoanDuration, WholeUnitsAreWhatIsComputedAndStored)
{
    EXPECT_EQ(durationUnits(1000), 1000);
    EXPECT_EQ(durationUnits(1.9), 1);
    EXPECT_EQ(durationUnits(-2.5), -2);
    EXPECT_EQ(durationUnits(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(durationUnits(1e300), qint64(1) << 53);
}

TEST(LoanDuration, MonthsAndYears)
{
    EXPECT_DOUBLE_EQ(duration(Months, 18).years, 1.5);
    EXPECT_DOUBLE_EQ(duration(Years, 2).months, 24);
    EXPECT_DOUBLE_EQ(duration(-1, 5).months, 0);
    EXPECT_DOUBLE_EQ(duration(-1, 5).years, 0);
}

TEST(LoanMenus, PeriodsPerYear)
{
    const int compounding[] = {365, 52, 12, 4, 2, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(compoundingPeriodsPerYear(i), compounding[i]);
    EXPECT_EQ(compoundingPeriodsPerYear(6), 0);
    EXPECT_EQ(compoundingPeriodsPerYear(-1), 0);
    const int payments[] = {52, 26, 24, 12};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(paymentsPerYear(i), payments[i]);
    EXPECT_EQ(paymentsPerYear(4), 0);
}

}  // namespace
