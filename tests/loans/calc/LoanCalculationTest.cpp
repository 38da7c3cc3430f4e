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

using LoanTest::calculated;
using LoanTest::D;
using LoanTest::decimal;
using LoanTest::loan;
using LoanTest::N;

struct PaymentCase {
    const char* source;
    LoanInputs in;
    double raw;         // the exact payment of the reference
    double tolerance;   // as the reference gives it
    const char* shown;
};

// Payments against outside references: the loan window's own figures and
// the tests of numpy-financial (pmt), HyperFormula (PMT) and the Excel PMT
// example that xlfunctions tests.  Their rate per period is the annual rate
// over 12 with monthly compounding and monthly payments.
TEST(LoanPayment, MatchesReferences)
{
    const PaymentCase cases[] = {
        {"200,000 at 6 % monthly over 360 months", loan(200000, 6, 360, Months, Monthly, MonthlyApr), 1199.10, 0.005,
         "$1,199.10"},
        {"the same paid bi-weekly", loan(200000, 6, 30, Years, BiWeekly, MonthlyApr), 552.69, 0.005, "$552.69"},
        {"the same paid weekly", loan(200000, 6, 30, Years, Weekly, MonthlyApr), 276.19, 0.005, "$276.19"},
        {"the same compounded daily", loan(200000, 6, 360, Months, Monthly, Daily), 1200.97, 0.005, "$1,200.97"},
        {"10,000 at 5 % over 6 months", loan(10000, 5, 6, Months, Monthly, MonthlyApr), 1691.06, 0.005, "$1,691.06"},
        {"numpy-financial pmt(0.08/12, 60, 15000)", loan(15000, 8, 60, Months, Monthly, MonthlyApr), 304.145914,
         304.145914 * 1e-7, "$304.15"},
        {"numpy-financial pmt(0.3, 12, 2000)", loan(2000, 360, 12, Months, Monthly, MonthlyApr), 626.90814,
         626.90814 * 1e-7, "$626.91"},
        {"numpy-financial pmt(0.8, 3, 20000)", loan(20000, 960, 3, Months, Monthly, MonthlyApr), 19311.258,
         19311.258 * 1e-7, "$19,311.26"},
        {"HyperFormula PMT(1%, 360, 10000)", loan(10000, 12, 360, Months, Monthly, MonthlyApr), 102.86125969255, 1e-9,
         "$102.86"},
        {"HyperFormula PMT(1%, 360, 100000)", loan(100000, 12, 30, Years, Monthly, MonthlyApr), 1028.6125969255, 1e-8,
         "$1,028.61"},
        {"Excel PMT(8%/12, 10, 10000)", loan(10000, 8, 10, Months, Monthly, MonthlyApr), 1037.03, 0.005, "$1,037.03"},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.source);
        ASSERT_EQ(refusal(amountFinanced(c.in).amount, c.in), Refusal::None);
        const LoanResult r = calculated(c.in);
        EXPECT_NEAR(D(r.rawPayment), c.raw, c.tolerance);
        EXPECT_EQ(resultTexts(r, kDollar).payment, QString::fromLatin1(c.shown));
    }
}

struct ExactCase {
    const char* what;
    LoanInputs in;
    const char* payment;
    const char* financeCharges;
    const char* totalCost;
};

// The amount of a money text, exactly ("$1,234.56" gives 1234.56).
BigNumber amountOf(const QString& money) { return BigNumber::fromString(NumberText::unformat(money, kDollar)); }

// Payment, finance charges and total cost against the same method worked
// out in exact decimals (payment rounded half up to cents, the balance
// unrounded, the last payment settling it).  Each loan reconciles to the
// cent: principal and finance charges make the total cost, and the
// schedule ends at nothing owed.
TEST(LoanPayment, LongAndLargeLoansMatchAnExactComputationToTheCent)
{
    const ExactCase cases[] = {
        {"the reference loan", LoanTest::referenceLoan(), "$1,199.10", "$231,677.06", "$431,677.06"},
        {"15,000 at 8 % over 5,200 months", loan(15000, 8, 5200, Months, Monthly), "$100.00", "$520,000.00",
         "$535,000.00"},
        {"10 trillion at 6 % over 30 years", loan(1e13, 6, 30, Years, Monthly), "$59,955,052,515.28",
         "$11,583,818,905,496.02", "$21,583,818,905,496.02"},
        {"12,345,678,901,234.56 at 7.25 %", loan(12345678901234.56, 7.25, 360, Months, Monthly), "$84,219,293,076.12",
         "$17,973,266,606,173.85", "$30,318,945,507,408.41"},
        {"a quadrillion at 6 % over 30 years", loan(1e15, 6, 360, Months, Monthly), "$5,995,505,251,527.52",
         "$1,158,381,890,549,911.16", "$2,158,381,890,549,911.16"},
        {"a quadrillion paid bi-weekly", loan(1e15, 6, 30, Years, BiWeekly), "$2,763,440,773,008.18",
         "$1,155,483,802,946,385.53", "$2,155,483,802,946,385.53"},
        {"999,999,999,999,999 at 4.5 % over 5,200 months", loan(999999999999999, 4.5, 5200, Months, Monthly),
         "$3,750,000,013,216.85", "$18,500,000,284,822,310.03", "$19,500,000,284,822,309.03"},
        // A payment of exactly half a cent more, which the binary rate per
        // period (0.12 / 12 is no binary fraction) puts a hair below.
        {"100.50 at 12 % for a month", loan(100.50, 12, 1, Months, Monthly), "$101.51", "$1.01", "$101.51"},
        {"200.50 at 12 % for a month", loan(200.50, 12, 1, Months, Monthly), "$202.51", "$2.01", "$202.51"},
        {"63,898.80 at 5 % for a month", loan(63898.80, 5, 1, Months, Monthly), "$64,165.05", "$266.25", "$64,165.05"},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanResult r = calculated(c.in);
        const LoanResultTexts t = resultTexts(r, kDollar);
        EXPECT_EQ(t.payment, QString::fromLatin1(c.payment));
        EXPECT_EQ(t.financeCharges, QString::fromLatin1(c.financeCharges));
        EXPECT_EQ(t.totalCost, QString::fromLatin1(c.totalCost));
        EXPECT_EQ(moneyText(amountOf(t.principal) + amountOf(t.financeCharges), kDollar), t.totalCost);
        ASSERT_FALSE(r.schedule.payments.empty());
        EXPECT_EQ(moneyText(r.schedule.payments.back().balance, kDollar), "$.00");
    }
}

TEST(LoanPayment, FiveThousandTwoHundredMonthsPayTheInterestToTheLast)
{
    // The exact payment is 100.0000000000001: shown as $100.00, it pays the
    // interest and nothing more, so the balance stays until the last
    // payment settles it.  In doubles the error grew with every payment and
    // the last 360 rows read ".00".
    const LoanResult r = calculated(loan(15000, 8, 5200, Months, Monthly));
    const std::vector<ScheduleRow> rows = scheduleRows(r.schedule, kDollar);
    int payments = 0;
    for (const ScheduleRow& row : rows) {
        if (row.yearRow)
            continue;
        ++payments;
        SCOPED_TRACE(row.cells.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(row.cells[3], "$100.00");
        if (payments < 5200) {
            EXPECT_EQ(row.cells[2], "$.00");
            EXPECT_EQ(row.cells[4], "$15,000.00");
        }
    }
    EXPECT_EQ(payments, 5200);
    const SchedulePayment& last = r.schedule.payments.back();
    EXPECT_EQ(moneyText(last.principal, kDollar), "$15,000.00");
    EXPECT_EQ(moneyText(last.payment, kDollar), "$15,100.00");
    EXPECT_EQ(moneyText(r.schedule.totalInterest, kDollar), "$520,000.00");
}

struct ReconcileCase {
    double amount;
    double rate;
    double duration;
    int unit;
    int frequency;
    int compounded;
};

// Any loan, the settling payment included, reconciles to the cent: the
// rows' principal adds up to the amount, the rows' interest to the finance
// charges, principal and finance charges to the total cost.
TEST(LoanPayment, EveryLoanReconcilesToTheCent)
{
    const ReconcileCase cases[] = {
        {200000, 6, 30, Years, Monthly, MonthlyApr},  {200000, 6, 30, Years, Weekly, Daily},
        {1e13, 18.5, 100, Years, Weekly, Daily},      {98765432109876.54, 3.125, 2.5, Years, SemiMonthly, 3},
        {1e15, 0.01, 5200, Months, Monthly, 5},       {1e15, 99, 433, Months, Monthly, 1},
        {0.01, 6, 12, Months, Monthly, MonthlyApr},   {-250000, 5, 15, Years, BiWeekly, MonthlyApr},
        {15000, -3, 60, Months, Monthly, MonthlyApr},
    };
    for (const ReconcileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " % for " << c.duration);
        const LoanResult r = calculated(loan(c.amount, c.rate, c.duration, c.unit, c.frequency, c.compounded));
        const LoanResultTexts t = resultTexts(r, kDollar);
        EXPECT_EQ(moneyText(amountOf(t.principal) + amountOf(t.financeCharges), kDollar), t.totalCost);
        BigNumber principal;
        BigNumber interest;
        for (const SchedulePayment& p : r.schedule.payments) {
            principal += p.principal;
            interest += p.interest;
        }
        EXPECT_EQ(moneyText(principal, kDollar), t.principal);
        EXPECT_EQ(moneyText(interest, kDollar), t.financeCharges);
        EXPECT_EQ(moneyText(r.schedule.payments.back().balance, kDollar), "$.00");
    }
}

TEST(LoanPayment, ResultsThatAreNoNumbersOrTooLargeAreNotGiven)
{
    // "1" and 306 zeros percent: as doubles the totals were infinite and
    // showed as "$.00".
    const double absurd = 1e306;
    EXPECT_FALSE(calculate(loan(200000, absurd, 360, Months, Monthly)).has_value());
    EXPECT_FALSE(calculate(loan(1, absurd, 1, Months, Monthly)).has_value());
    // A year's rate below -1,200 % has no real rate per period with
    // payments twice a month; -2,400 % monthly makes the divisor 0.
    EXPECT_FALSE(calculate(loan(1000, -2000, 12, Months, BiWeekly)).has_value());
    EXPECT_FALSE(calculate(loan(1000, -2400, 12, Months, Monthly)).has_value());
    // No compounding chosen.
    EXPECT_FALSE(calculate(loan(1000, 6, 12, Months, Monthly, -1)).has_value());
    // Beyond the largest amount, or close enough that the totals are.
    EXPECT_FALSE(calculate(loan(1e70, 6, 12, Months, Monthly)).has_value());
    EXPECT_FALSE(calculate(loan(5e65, 6, 30, Years, Monthly)).has_value());
    EXPECT_TRUE(calculate(loan(4e65, 6, 30, Years, Monthly)).has_value());
    // At 10,000 % a year the payment shown is a third of a cent below the
    // exact one, and the balance grows by 9.3 times a month to beyond every
    // bound before the last payment.
    EXPECT_FALSE(calculate(loan(1000, 10000, 360, Months, Monthly)).has_value());
    EXPECT_TRUE(calculate(loan(1e60, 6, 12, Months, Monthly)).has_value());

    EXPECT_FALSE(resultNoticeTitle().isEmpty());
    EXPECT_TRUE(resultNoticeText().contains("cannot be calculated"));
}

TEST(LoanMoney, MoneyTextOfNumbers)
{
    const NumberSymbols euro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    EXPECT_EQ(moneyText(N("1234567.891"), kDollar), "$1,234,567.89");
    EXPECT_EQ(moneyText(N("2.675"), kDollar), "$2.68");
    EXPECT_EQ(moneyText(N("0"), kDollar), "$.00");
    EXPECT_EQ(moneyText(N("0.5"), kDollar), "$.50");
    EXPECT_EQ(moneyText(N("-1234.5"), kDollar), "$-1,234.50");
    EXPECT_EQ(moneyText(N("-0.004"), kDollar), "$.00");
    EXPECT_EQ(moneyText(N("-0.005"), kDollar), "$-.01");
    EXPECT_EQ(moneyText(N("1e-300"), kDollar), "$.00");
    EXPECT_EQ(moneyText(N("999.995"), kDollar), "$1,000.00");
    EXPECT_EQ(moneyText(N("1234567.891"), euro), "€1.234.567,89");
    EXPECT_EQ(moneyText(N("123456789012345678901234567890.125"), kDollar),
              "$123,456,789,012,345,678,901,234,567,890.13");
    // As the fields' money text writes a value read from a field.
    for (double v : {0.0, 0.005, 1.005, 1199.1, 431677.06, -16.665, 123456789.125})
        EXPECT_EQ(moneyText(decimal(v), kDollar), NumberText::moneyText(v, kDollar)) << v;
}

TEST(LoanPayment, AmountsAreRoundedToCentsAsShown)
{
    EXPECT_EQ(roundedToCents(N("1199.1047")), N("1199.10"));
    EXPECT_EQ(roundedToCents(N("552.685")), N("552.69"));
    EXPECT_EQ(roundedToCents(N("-16.665")), N("-16.67"));
    // Half a cent in decimals, a hair below in binary: 100.5 at 1 % a
    // month for one month is 101.505, which the binary rate per period
    // (0.12 / 12) misses far below the cent.
    const BigNumber halfCent = levelPayment(ratePerPeriod(12, 12, 12), N("100.5"), 1);
    ASSERT_LT(halfCent, N("101.505"));
    EXPECT_EQ(roundedToCents(halfCent), N("101.51"));
    EXPECT_EQ(moneyText(halfCent, kDollar), "$101.51");
    EXPECT_EQ(moneyText(N("101.50499999999999999999"), kDollar), "$101.50");
    // A 66-digit amount keeps its cents.
    const char* large = "123456789012345678901234567890123456789012345678901234567890123456.78";
    EXPECT_EQ(roundedToCents(N(large)), N(large));
}

TEST(LoanPayment, RatePerPeriodIsTheEquivalentOfTheCompoundedRate)
{
    // Monthly compounding paid monthly is the rate over 12, to the last digit.
    EXPECT_EQ(ratePerPeriod(6, 12, 12).toString(), "0.005");
    EXPECT_EQ(ratePerPeriod(6, 365, 365).toString(), (N("0.06") / 365).toString());
    // 1.005 ^ (12 / 26) - 1 and (1 + 0.06 / 365) ^ (365 / 12) - 1, worked out
    // to 40 digits elsewhere.
    EXPECT_EQ(ratePerPeriod(6, 12, 26).toString().left(42), "0.0023045937390381885924819108835919535312");
    EXPECT_EQ(ratePerPeriod(6, 365, 12).toString().left(42), "0.0050121078858984823996775850159013626101");
}

TEST(LoanPayment, ReferenceLoanResults)
{
    const LoanResult r = calculated(LoanTest::referenceLoan());
    EXPECT_EQ(r.c, 12);
    EXPECT_EQ(r.f, 12);
    EXPECT_EQ(r.n, 360);
    EXPECT_EQ(r.rate.toString(), "0.005");   // no digit lost to the power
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
    const LoanResult r = calculated(loan(10000, 5, 6, Months, Monthly, MonthlyApr));
    EXPECT_EQ(resultTexts(r, kDollar).yearlyPrincipalInterest, "$10,146.36");
}

TEST(LoanPayment, ResultTextsInOtherSymbols)
{
    const NumberSymbols euro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    const LoanResultTexts t = resultTexts(calculated(LoanTest::referenceLoan()), euro);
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
    const LoanResult monthly = calculated(in);
    ASSERT_TRUE(monthly.grossPayment.has_value());
    EXPECT_EQ(*monthly.grossPayment, monthly.payment + 400);

    in.duration = 30;
    in.durationIndex = Years;
    in.frequencyIndex = Weekly;
    const LoanResult weekly = calculated(in);
    ASSERT_TRUE(weekly.grossPayment.has_value());
    EXPECT_EQ(*weekly.grossPayment, BigNumber(4800) / 52 + weekly.payment);

    in.homePrice = 0;
    in.amountFinanced = 200000;
    EXPECT_FALSE(calculated(in).grossPayment.has_value());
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
    EXPECT_EQ(a.amount, 200000);
    EXPECT_EQ(a.salesTax, 0);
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
    EXPECT_EQ(a.salesTax, 900);
    EXPECT_EQ(a.amount, 16900);

    in.amountFinanced = 1;
    in.annualRate = 6;
    in.duration = 12;
    EXPECT_EQ(resultTexts(calculated(in), kDollar).salesTax, "$900.00");
}

TEST(AmountFinanced, WorkedOutAmountIsInCentsAsItsFieldShowsIt)
{
    LoanInputs in;
    in.vehiclePrice = N("9999.99");
    in.salesTaxRate = N("6.5");   // 649.99935 of tax
    EXPECT_EQ(amountFinanced(in).amount, N("10649.99"));
}

struct VehicleCase {
    const char* price;
    const char* tradeIn;
    const char* taxRate;
    const char* owedOnTrade;
    const char* down;
    const char* salesTax;
    const char* amount;
};

// The tax and the amount are worked out exactly and rounded half up to
// cents, so that price less trade-in, tax, amount owed and down payment as
// shown add up to the amount financed shown.
TEST(AmountFinanced, VehicleFiguresAddUpToTheCent)
{
    const VehicleCase cases[] = {
        {"10000.30", "0", "5", "0", "0", "$500.02", "$10,500.32"},   // half a cent of tax
        {"20000.10", "0", "7.25", "0", "0", "$1,450.01", "$21,450.11"},
        {"100.10", "0", "5", "0", "0", "$5.01", "$105.11"},   // 5.005
        {"1234.50", "234.40", "6.5", "100.01", "50.05", "$65.01", "$1,115.07"},
        {"32500", "0", "8.875", "0", "0", "$2,884.38", "$35,384.38"},   // 2,884.375
        {"999999999999999.99", "0", "7.5", "0", "0", "$75,000,000,000,000.00", "$1,074,999,999,999,999.99"},
    };
    for (const VehicleCase& c : cases) {
        SCOPED_TRACE(c.price);
        LoanInputs in;
        in.vehiclePrice = N(c.price);
        in.tradeIn = N(c.tradeIn);
        in.salesTaxRate = N(c.taxRate);
        in.owedOnTrade = N(c.owedOnTrade);
        in.vehicleDown = N(c.down);
        const AmountFinanced a = amountFinanced(in);
        EXPECT_EQ(moneyText(a.salesTax, kDollar), c.salesTax);
        EXPECT_EQ(moneyText(a.amount, kDollar), c.amount);
        EXPECT_EQ(moneyText(in.vehiclePrice - in.tradeIn + a.salesTax + in.owedOnTrade - in.vehicleDown, kDollar),
                  c.amount);
    }
}

TEST(AmountFinanced, TypedAmountWhenNoPriceIsAboveZero)
{
    LoanInputs in;
    in.amountFinanced = N("1234.567");
    in.homePrice = -5;
    in.vehiclePrice = 0;
    const AmountFinanced a = amountFinanced(in);
    EXPECT_EQ(a.source, AmountSource::Typed);
    EXPECT_EQ(a.amount, N("1234.567"));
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
        {"half a year weekly is 26 payments", 1000, 6, 0.5, Years, Weekly, Refusal::None},
        {"half a month monthly gives no payment", 1000, 6, 0.5, Months, Monthly, Refusal::DurationRange},
        {"a week's worth of a year weekly is 1 payment", 1000, 6, 1.0 / 52, Years, Weekly, Refusal::None},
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
        EXPECT_EQ(refusal(in.amountFinanced, in), c.expected) << c.what;
    }
}

TEST(LoanRefusal, DurationNoticeNamesTheRangeInTheUsersSymbols)
{
    const NumberSymbols euro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    const NumberSymbols blank{QStringLiteral(","), QStringLiteral(" "), QStringLiteral("kr")};
    EXPECT_FALSE(durationNoticeTitle().isEmpty());
    EXPECT_EQ(durationNoticeText(kDollar), "The duration must give from 1 to 5,200 payments.");
    EXPECT_EQ(durationNoticeText(euro), "The duration must give from 1 to 5.200 payments.");
    EXPECT_EQ(durationNoticeText(blank), "The duration must give from 1 to 5 200 payments.");
}

struct CountCase {
    double duration;
    int unit;
    int frequency;
    qint64 n;
};

TEST(LoanDuration, PaymentCountIsTruncatedAfterTheProduct)
{
    const CountCase cases[] = {
        {1, Months, Weekly, 4},   // 52 / 12 = 4.33
        {18, Months, Weekly, 78},
        {23, Months, Weekly, 99},   // 99.67
        {1, Months, BiWeekly, 2},
        {1, Months, SemiMonthly, 2},
        {5, Months, SemiMonthly, 10},
        {30, Years, BiWeekly, 780},
        {2.5, Years, Monthly, 30},
        {0.5, Years, Weekly, 26},
        {0.75, Years, BiWeekly, 19},   // 19.5
        {1.5, Months, Monthly, 1},
        {2.5, Months, SemiMonthly, 5},
        {0.3, Years, Monthly, 3},   // 3.6
        {1000, Months, Monthly, 1000},
        {-2.5, Years, Monthly, -30},
        {1e300, Years, Weekly, kMaxPayments + 1},
        {std::numeric_limits<double>::quiet_NaN(), Years, Weekly, 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(paymentCount(c.frequency, duration(c.unit, c.duration)), c.n) << c.duration;
}

TEST(LoanDuration, MonthsAndYears)
{
    EXPECT_DOUBLE_EQ(duration(Months, 18).years, 1.5);
    EXPECT_DOUBLE_EQ(duration(Years, 2).months, 24);
    EXPECT_DOUBLE_EQ(duration(Years, 2.5).months, 30);
    EXPECT_DOUBLE_EQ(duration(-1, 5).months, 0);
    EXPECT_DOUBLE_EQ(duration(-1, 5).years, 0);
}

TEST(LoanDuration, FieldTextOfAStoredDurationIsAsTyped)
{
    const NumberSymbols euro{QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")};
    EXPECT_EQ(durationText(360, kDollar), "360");
    EXPECT_EQ(durationText(12000, kDollar), "12000");   // no grouping
    EXPECT_EQ(durationText(2.5, kDollar), "2.5");
    EXPECT_EQ(durationText(2.5, euro), "2,5");
    EXPECT_EQ(durationText(-0.75, kDollar), "-0.75");
    EXPECT_EQ(durationText(1e300, kDollar), "9000000000000000000");
    EXPECT_EQ(durationText(std::numeric_limits<double>::infinity(), kDollar), "0");
}

TEST(LoanDuration, FractionalDurationCalculatesItsPayments)
{
    const LoanResult r = calculated(loan(10000, 6, 2.5, Years, Monthly));
    EXPECT_EQ(r.n, 30);
    EXPECT_EQ(r.schedule.payments.size(), 30u);
    EXPECT_DOUBLE_EQ(r.duration.years, 2.5);
    EXPECT_EQ(resultTexts(r, kDollar).totalPayments, "30");
    EXPECT_EQ(calculated(loan(10000, 6, 0.5, Years, Weekly)).n, 26);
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

}   // namespace
