#include "LoanTestInputs.h"
#include "loans/calc/LoanCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LoanCalc;

namespace {

const NumberSymbols kDollar;

using LoanTest::Annually;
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
    const char* amount;
    const char* rate;
    double duration;
    int unit;
    int frequency;
    int compounded;
    const char* payment;
    qint64 payments;           // made
    const char* lastPayment;   // empty where it is the payment to the cent
    const char* financeCharges;
    const char* totalCost;
};

// The amount of a money text, exactly ("$1,234.56" gives 1234.56).
BigNumber amountOf(const QString& money) { return BigNumber::fromString(NumberText::unformat(money, kDollar)); }

// A loan of the amount and the rate as written, every digit kept.
LoanInputs exactLoan(const char* amount, const char* rate, double duration, int unit, int frequency, int compounded)
{
    LoanInputs in = loan(0, 0, duration, unit, frequency, compounded);
    in.amountFinanced = N(amount);
    in.annualRate = N(rate);
    return in;
}

// Every figure of the loan is the exact one, and they belong together: the
// payment pays more than the first period's interest, the count is the
// payments the schedule makes, payment x (count - 1) + last payment is the
// total cost, principal and finance charges make it too, and the schedule
// ends at nothing owed.
void expectExact(const ExactCase& c)
{
    SCOPED_TRACE(c.what);
    const LoanInputs in = exactLoan(c.amount, c.rate, c.duration, c.unit, c.frequency, c.compounded);
    const std::optional<LoanResult> result = calculate(in);
    ASSERT_TRUE(result.has_value());
    const LoanResult& r = *result;
    const LoanResultTexts t = resultTexts(r, kDollar);
    EXPECT_EQ(t.payment, QString::fromLatin1(c.payment));
    EXPECT_EQ(t.totalPayments, QString::number(c.payments));
    EXPECT_EQ(t.lastPayment, QString::fromLatin1(c.lastPayment));
    EXPECT_EQ(t.financeCharges, QString::fromLatin1(c.financeCharges));
    EXPECT_EQ(t.totalCost, QString::fromLatin1(c.totalCost));

    EXPECT_GT(r.payment.abs(), (in.amountFinanced * r.rate).abs());
    ASSERT_EQ(qint64(r.schedule.payments.size()), c.payments);
    const BigNumber last = amountOf(moneyText(r.schedule.payments.back().payment, kDollar));
    EXPECT_EQ(moneyText(r.payment * BigNumber(std::int64_t(c.payments - 1)) + last, kDollar), t.totalCost);
    EXPECT_EQ(moneyText(amountOf(t.principal) + amountOf(t.financeCharges), kDollar), t.totalCost);
    EXPECT_EQ(moneyText(r.schedule.payments.back().balance, kDollar), "$.00");
    for (size_t k = 0; k + 1 < r.schedule.payments.size(); ++k)
        ASSERT_EQ(r.schedule.payments[k].payment, r.payment) << k;
}

// Against the same method worked out exactly elsewhere (payment rounded
// half up to cents, or up where that would not pay the first period's
// interest; the balance unrounded; the payment that clears it, or the last
// of the term, settling it): in rationals where the rate per period is
// one, otherwise in decimals of 3,000 and of 6,000 digits, which agree.
TEST(LoanPayment, LongAndLargeLoansMatchAnExactComputationToTheCent)
{
    const ExactCase cases[] = {
        {"the reference loan", "200000", "6", 360, Months, Monthly, MonthlyApr, "$1,199.10", 360, "$1,200.16",
         "$231,677.06", "$431,677.06"},
        {"15,000 at 8 % over 5,200 months", "15000", "8", 5200, Months, Monthly, MonthlyApr, "$100.01", 1387, "$16.67",
         "$123,630.53", "$138,630.53"},
        {"10 trillion at 6 % over 30 years", "10000000000000", "6", 30, Years, Monthly, MonthlyApr,
         "$59,955,052,515.28", 360, "$59,955,052,510.50", "$11,583,818,905,496.02", "$21,583,818,905,496.02"},
        {"12,345,678,901,234.56 at 7.25 %", "12345678901234.56", "7.25", 360, Months, Monthly, MonthlyApr,
         "$84,219,293,076.12", 360, "$84,219,293,081.33", "$17,973,266,606,173.85", "$30,318,945,507,408.41"},
        {"a quadrillion at 6 % over 30 years", "1000000000000000", "6", 360, Months, Monthly, MonthlyApr,
         "$5,995,505,251,527.52", 360, "$5,995,505,251,531.48", "$1,158,381,890,549,911.16",
         "$2,158,381,890,549,911.16"},
        {"a quadrillion paid bi-weekly", "1000000000000000", "6", 30, Years, BiWeekly, MonthlyApr,
         "$2,763,440,773,008.18", 780, "$2,763,440,773,013.31", "$1,155,483,802,946,385.53",
         "$2,155,483,802,946,385.53"},
        {"999,999,999,999,999 at 4.5 % over 5,200 months", "999999999999999", "4.5", 5200, Months, Monthly, MonthlyApr,
         "$3,750,000,013,216.85", 5200, "$3,750,216,107,905.88", "$18,500,000,284,822,310.03",
         "$19,500,000,284,822,309.03"},
        {"100.50 at 12 % for a month", "100.50", "12", 1, Months, Monthly, MonthlyApr, "$101.51", 1, "", "$1.01",
         "$101.51"},
        {"200.50 at 12 % for a month", "200.50", "12", 1, Months, Monthly, MonthlyApr, "$202.51", 1, "", "$2.01",
         "$202.51"},
        {"63,898.80 at 5 % for a month", "63898.80", "5", 1, Months, Monthly, MonthlyApr, "$64,165.05", 1, "",
         "$266.25", "$64,165.05"},
        {"200,000 at 5 % over 5,200 months", "200000", "5", 5200, Months, Monthly, MonthlyApr, "$833.34", 2823,
         "$435.82", "$2,152,121.30", "$2,352,121.30"},
        {"10,000 at 5 % over 5,200 months", "10000", "5", 5200, Months, Monthly, MonthlyApr, "$41.67", 2269, "$32.05",
         "$84,539.61", "$94,539.61"},
        {"976,757.76 at 20.65 %, 39 years weekly, compounded daily", "976757.76", "20.65", 39, Years, Weekly, Daily,
         "$3,886.70", 2028, "$7,717.04", "$6,909,300.18", "$7,886,057.94"},
        {"10,891.28 at 13.529 %, 33 years bi-weekly, compounded annually", "10891.28", "13.529", 33, Years, BiWeekly,
         Annually, "$54.10", 858, "$113.12", "$35,585.54", "$46,476.82"}};
    for (const ExactCase& c : cases)
        expectExact(c);
}

// Amounts near 10^41 over long terms and rates of 100,000 % and more: the
// error of each payment's rounding grows by (1 + rate) with every later
// payment, far beyond what 256 bits hold, so these are worked out wider.
// Each is right to the cent; none is refused, since its figures fit.
TEST(LoanPayment, AbsurdLoansAreRightToTheCent)
{
    const ExactCase cases[] = {
        {"293,014,487,039,573,929,869,702,885,038,621,879,959,552 at 27.6851 % over 4,501 months",
         "293014487039573929869702885038621879959552", "27.6851", 4501, Months, Monthly, Annually,
         "$6,028,836,943,757,420,167,459,609,654,195,386,034,025.53", 4501,
         "$6,001,320,463,846,922,173,934,268,778,471,243,554,447.12",
         "$26,842,753,080,332,663,745,872,474,827,619,086,516,709,780.12",
         "$27,135,767,567,372,237,675,742,177,712,657,708,396,669,332.12"},
        {"54,622.75 at 1,000,000 %, 25 years, compounded daily", "54622.75", "1000000", 25, Years, Monthly, Daily,
         "$8,733,708,066,550,825,591,188,250,166,256,504,035,352,503,126,483.18", 2,
         "$8,733,707,342,210,409,171,274,557,289,232,164,001,554,940,355,025.20",
         "$17,467,415,408,761,234,762,462,807,455,488,668,036,907,443,426,885.63",
         "$17,467,415,408,761,234,762,462,807,455,488,668,036,907,443,481,508.38"},
        {"115,814,863,331,002,368 at 100,000 % over 430 months, weekly", "115814863331002368", "100000", 430, Months,
         Weekly, MonthlyApr, "$206,459,432,539,706,723.32", 44, "$142,364,588,251,709,396.89",
         "$8,904,305,324,128,096,131.65", "$9,020,120,187,459,098,499.65"},
        {"1,000 at 10,000 % over 360 months", "1000", "10000", 360, Months, Monthly, MonthlyApr, "$8,333.34", 7,
         "$4,397.66", "$53,397.70", "$54,397.70"},
        {"a hundred quintillion at 1,000,000 %, 25 years, compounded daily", "100000000000000000000", "1000000", 25,
         Years, Monthly, Daily,
         "$15,989,140,177,949,344,533,529,070,151,642,866,818,958,223,682,409,207,646,626,310,213.75", 2,
         "$15,989,140,177,949,344,533,528,512,667,967,346,137,545,052,011,969,837,410,928,848,248.90",
         "$31,978,280,355,898,689,067,057,582,819,610,212,956,503,275,594,379,045,057,555,158,462.65",
         "$31,978,280,355,898,689,067,057,582,819,610,212,956,503,275,694,379,045,057,555,158,462.65"},
        {"1e15 at 99 % over 433 months, compounded annually", "1000000000000000", "99", 433, Months, Monthly, Annually,
         "$59,020,636,520,719.71", 433, "$59,018,797,296,079.31", "$24,555,933,774,246,994.03",
         "$25,555,933,774,246,994.03"},
        {"777,777.77 at 250,000 % over 100 years weekly, compounded daily", "777777.77", "250000", 100, Years, Weekly,
         Daily, "$1,485,545,420,536.53", 3, "$1,469,322,586,426.71", "$4,440,412,649,722.00", "$4,440,413,427,499.77"},
        {"3e41 at 18 % over 100 years bi-weekly, compounded daily", "300000000000000000000000000000000000000000", "18",
         100, Years, BiWeekly, Daily, "$2,083,613,571,632,291,420,709,822,639,037,642,593,188.23", 2600,
         "$2,083,613,571,632,291,420,709,822,639,037,603,557,232.70",
         "$5,117,395,286,243,957,693,845,538,861,497,870,703,253,442.47",
         "$5,417,395,286,243,957,693,845,538,861,497,870,703,253,442.47"}};
    for (const ExactCase& c : cases)
        expectExact(c);
}

// Amounts of 10^18 to 10^32 whose exact payment lies a hair below a half
// cent (the first one's is ...235.904999999999999999999984659...): the
// figures are rounded once from the wide values, whose error bounds are
// far narrower than that hair.  Worked out in rationals elsewhere.
TEST(LoanPayment, PaymentsAHairBelowAHalfCentRoundDown)
{
    const ExactCase cases[] = {
        {"3,509,662,962,440,242,098.23 at 7.1234 % for 3 months", "3509662962440242098.23", "7.1234", 3, Months,
         Monthly, MonthlyApr, "$1,183,804,351,987,753,235.90", 3, "$1,183,804,351,987,753,235.92",
         "$41,750,093,523,017,609.49", "$3,551,413,055,963,259,707.72"},
        {"10^19 at 9.99 % for 12 months", "9930965561654974646.03", "9.99", 12, Months, Monthly, MonthlyApr,
         "$873,043,461,032,217,449.78", 12, "$873,043,461,032,217,449.84", "$545,555,970,731,634,751.39",
         "$10,476,521,532,386,609,397.42"},
        {"10^20 at 2.5 % for 24 months", "101952557070581259330.95", "2.5", 24, Months, Monthly, MonthlyApr,
         "$4,359,531,328,342,108,293.38", 24, "$4,359,531,328,342,108,293.50", "$2,676,194,809,629,339,710.29",
         "$104,628,751,880,210,599,041.24"},
        {"10^21 at 6.25 % for 12 months", "1034819364580823380172.33", "6.25", 12, Months, Monthly, MonthlyApr,
         "$89,182,161,494,066,032,755.66", 12, "$89,182,161,494,066,032,755.72", "$35,366,573,347,969,012,895.65",
         "$1,070,185,937,928,792,393,067.98"},
        {"10^22 at 8.125 % for 6 months", "9993593724124763506620.71", "8.125", 6, Months, Monthly, MonthlyApr,
         "$1,705,292,133,323,863,764,397.37", 6, "$1,705,292,133,323,863,764,397.40", "$238,159,075,818,419,079,763.54",
         "$10,231,752,799,943,182,586,384.25"},
        {"10^23 at 2.5 % for 24 months", "100084898960400808040863.35", "2.5", 24, Months, Monthly, MonthlyApr,
         "$4,279,669,535,014,775,183,774.61", 24, "$4,279,669,535,014,775,183,774.73",
         "$2,627,169,879,953,796,369,727.41", "$102,712,068,840,354,604,410,590.76"},
        {"10^26 at 7.1234 % for 3 months", "100000018418340594385942098.23", "7.1234", 3, Months, Monthly, MonthlyApr,
         "$33,729,864,738,971,413,857,254,902.05", 3, "$33,729,864,738,971,413,857,254,902.07",
         "$1,189,575,798,573,647,185,822,607.94", "$101,189,594,216,914,241,571,764,706.17"},
        {"10^32 at 7.1234 % for 3 months", "100000000000018352091705864802098.23", "7.1234", 3, Months, Monthly,
         MonthlyApr, "$33,729,858,526,497,378,578,149,413,511,994.82", 3,
         "$33,729,858,526,497,378,578,149,413,511,994.84", "$1,189,575,579,473,783,642,742,375,733,886.25",
         "$101,189,575,579,492,135,734,448,240,535,984.48"},
        {"10^32 at 9.99 % for 12 months", "95099541271493613609298938584984.61", "9.99", 12, Months, Monthly,
         MonthlyApr, "$8,360,318,252,921,710,365,796,764,685,218.63", 12,
         "$8,360,318,252,921,710,365,796,764,685,218.69", "$5,224,277,763,566,910,780,262,237,637,639.01",
         "$100,323,819,035,060,524,389,561,176,222,623.62"},
        {"10^32 at 6.25 % for 12 months", "99999036869688467613601283845569.59", "6.25", 12, Months, Monthly,
         MonthlyApr, "$8,618,055,054,445,282,391,255,859,395,371.39", 12,
         "$8,618,055,054,445,282,391,255,859,395,371.45", "$3,417,623,783,654,921,081,469,028,898,887.15",
         "$103,416,660,653,343,388,695,070,312,744,456.74"},
        {"10^32 at 2.5 % for 24 months", "90998753897031769061843035832690.62", "2.5", 24, Months, Monthly, MonthlyApr,
         "$3,891,142,408,321,958,814,792,762,187,747.21", 24, "$3,891,142,408,321,958,814,792,762,187,747.33",
         "$2,388,663,902,695,242,493,183,256,673,242.54", "$93,387,417,799,727,011,555,026,292,505,933.16"},
        {"10^32 at 8.125 % for 6 months", "99999999999992330649201202758761.51", "8.125", 6, Months, Monthly,
         MonthlyApr, "$17,063,852,908,159,742,579,392,313,941,833.74", 6,
         "$17,063,852,908,159,742,579,392,313,941,833.77", "$2,383,117,448,966,124,827,152,680,892,240.96",
         "$102,383,117,448,958,455,476,353,883,651,002.47"}};
    for (const ExactCase& c : cases)
        expectExact(c);
}

TEST(LoanPayment, AbsurdLoansWhoseFiguresDoNotFitAreRefused)
{
    // A thousand times the hundred quintillion above: a payment beyond 10^66.
    EXPECT_FALSE(calculate(exactLoan("100000000000000000000000", "1000000", 25, Years, Monthly, Daily)));
    // 10^40 at 10^25 %: the first interest alone is beyond it.
    EXPECT_FALSE(calculate(exactLoan("1e40", "1e25", 100, Years, Weekly, Daily)));
}

TEST(LoanPayment, APaymentThatWouldOnlyPayTheInterestIsRoundedUp)
{
    // The exact payment is 100.0000000000001: half up it is $100.00, which
    // only pays the month's interest of 100, so the balance would never
    // fall.  Rounded up to $100.01 it repays the loan at payment 1,387.
    const LoanResult r = calculated(loan(15000, 8, 5200, Months, Monthly));
    EXPECT_EQ(moneyText(r.payment, kDollar), "$100.01");
    EXPECT_EQ(r.n, 5200);
    EXPECT_EQ(r.paymentsMade, 1387);
    const std::vector<ScheduleRow> rows = scheduleRows(r.schedule, kDollar);
    EXPECT_EQ(rows.front().cells[2], "$.01");
    EXPECT_EQ(rows.front().cells[3], "$100.00");
    EXPECT_EQ(rows.front().cells[4], "$14,999.99");
    const SchedulePayment& last = r.schedule.payments.back();
    EXPECT_EQ(last.number, 1387);
    EXPECT_EQ(moneyText(last.payment, kDollar), "$16.67");
    EXPECT_EQ(resultTexts(r, kDollar).lastPayment, "$16.67");
    EXPECT_EQ(lastPaymentStatus(resultTexts(r, kDollar).lastPayment), "Last Payment: $16.67");
    EXPECT_EQ(lastPaymentStatus(QString()), "");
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
// principal its payments repay adds up to the amount, their interest to
// the finance charges, principal and finance charges to the total cost.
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
        EXPECT_EQ(moneyText(r.schedule.payments.back().paidPrincipal, kDollar), t.principal);
        EXPECT_EQ(moneyText(r.schedule.payments.back().paidInterest, kDollar), t.financeCharges);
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
    // Once, from the decimal the number stands for: half a cent rounds up,
    // a hair below it down, however far down the hair is.  (A payment
    // that is half a cent in decimals but a hair below in binary is
    // rounded from its error bound: centsWithin().)
    EXPECT_EQ(moneyText(N("101.505"), kDollar), "$101.51");
    EXPECT_EQ(moneyText(N("101.50499999999999999999"), kDollar), "$101.50");
    EXPECT_EQ(moneyText(N("1183804351987753235.904999999999999999999984659"), kDollar),
              "$1,183,804,351,987,753,235.90");
    EXPECT_EQ(roundedToCents(N("33729858526497378578149413511994.82499999999999999999999999999")),
              N("33729858526497378578149413511994.82"));
    // A 66-digit amount keeps its cents.
    const char* large = "123456789012345678901234567890123456789012345678901234567890123456.78";
    EXPECT_EQ(roundedToCents(N(large)), N(large));
}

struct WideCentsCase {
    const char* what;
    const char* value;
    double log2Error;
    const char* cents;   // empty: undecided
};

// A wide value is rounded as every value within its bound would be; a
// half cent within the bound needs more precision, unless the bound is so
// narrow that the value is taken for that half cent.
TEST(LoanMoney, CentsWithinAnErrorBound)
{
    const WideCentsCase cases[] = {
        {"a hair below a half cent, far wider than the bound", "235.904999999999999999999984659", -140, "235.90"},
        {"a hair above", "235.905000000000000000000015341", -140, "235.91"},
        {"negative, a hair below in size", "-235.904999999999999999999984659", -140, "-235.90"},
        {"the bound holds the half cent", "235.904999999999999999999984659", -60, ""},
        {"the bound holds a half cent exactly", "235.905", -140, ""},
        {"within the narrowest bound, a half cent", "101.505", -1000, "101.51"},
        {"negative within the narrowest bound", "-101.505", -1000, "-101.51"},
        {"far from any half cent", "1199.1010503055", -20, "1199.10"},
        {"below a cent", "0.004", -140, "0"},
        {"no bound at all", "1199.1010503055", HUGE_VAL, ""},
    };
    for (const WideCentsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BigNumber> cents = centsWithin(WideNumber(N(c.value), 1200), c.log2Error);
        if (*c.cents == '\0') {
            EXPECT_FALSE(cents.has_value());
            continue;
        }
        ASSERT_TRUE(cents.has_value());
        EXPECT_EQ(*cents, N(c.cents));
    }
    // Just below a half cent by less than the narrowest bound: the half cent.
    const WideNumber hair = WideNumber(N("101.505"), 1200) - WideNumber(N("1e-320"), 1200);
    EXPECT_EQ(centsWithin(hair, -1000), N("101.51"));
}

TEST(LoanPayment, RatePerPeriodIsTheEquivalentOfTheCompoundedRate)
{
    // Monthly compounding paid monthly is the rate over 12, to the last digit.
    auto rate = [](int percent, int c, int f) { return ratePerPeriod(percent, c, f, 256).value.toBigNumber(); };
    EXPECT_EQ(rate(6, 12, 12).toString(), "0.005");
    EXPECT_EQ(rate(6, 365, 365).toString(), (N("0.06") / 365).toString());
    // 1.005 ^ (12 / 26) - 1 and (1 + 0.06 / 365) ^ (365 / 12) - 1, worked out
    // to 40 digits elsewhere.
    EXPECT_EQ(rate(6, 12, 26).toString().left(42), "0.0023045937390381885924819108835919535312");
    EXPECT_EQ(rate(6, 365, 12).toString().left(42), "0.0050121078858984823996775850159013626101");
    // Its error bound is near its own rounding, and falls with the
    // precision asked for.
    EXPECT_LT(ratePerPeriod(6, 12, 26, 256).log2Error, -250);
    EXPECT_LT(ratePerPeriod(6, 365, 12, 4096).log2Error, -4090);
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
    EXPECT_EQ(t.lastPayment, "$1,200.16");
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
