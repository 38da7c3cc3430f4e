/*
 * Tests the loan chart helpers: pie slices of principal, interest and yearly home costs, their
 * percent labels and log line, the line chart's axis spacing, its per-payment series in thousands,
 * and its status texts. Home costs are scaled by payments made over payments a year, and the
 * home-cost cases run the loan calculator first so the pie sees the payments it actually made.
 */
#include "LoanTestInputs.h"
#include "loans/calc/LoanChartData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LoanCalc;

namespace {

// One expected pie slice: title, label as printed by pieLabel, and RGB colour.
struct Slice {
    const char* title;
    const char* label;
    unsigned colour;
};

// Compares slices in order, streaming the index so a failure names the slice.
void expectSlices(const std::vector<PieShare>& shares, std::initializer_list<Slice> expected)
{
    ASSERT_EQ(shares.size(), expected.size());
    size_t i = 0;
    for (const Slice& e : expected) {
        EXPECT_EQ(shares[i].title, e.title) << i;
        EXPECT_EQ(pieLabel(shares[i].share), e.label) << i;
        EXPECT_EQ(shares[i].colour, e.colour) << i;
        ++i;
    }
}

TEST(PieBreakdown, PrincipalAndInterest)
{
    const std::vector<PieShare> shares = pieBreakdown(120000, 60000, 180, 12, 0, 0, 0);
    expectSlices(shares, {{"Principal", "66.7%", 0x0885C2}, {"Interest", "33.3%", 0xFBB132}});
    EXPECT_DOUBLE_EQ(shares[0].share, 2.0 / 3.0);
    // Titles come before a value marker, then each share at full double precision.
    EXPECT_EQ(pieLogLine(shares), "Payment Breakdown,Principal,Interest, value,0.6666666666666666,0.3333333333333333");
}

TEST(PieBreakdown, HomeCostsOverTheLoansYears)
{
    // Tax of 2,000 a year over 180 / 12 = 15 years adds 30,000, so 120,000 / 210,000 = 57.1%.
    expectSlices(
        pieBreakdown(120000, 60000, 180, 12, 2000, 0, 0),
        {{"Principal", "57.1%", 0x0885C2}, {"Interest", "28.6%", 0xFBB132}, {"Property Tax", "14.3%", 0x555555}});

    // 18 payments at 12 a year is 1.5 years of 600 PMI, so 900 of 1,100.
    const std::vector<PieShare> pmi = pieBreakdown(100, 100, 18, 12, 0, 0, 600);
    ASSERT_EQ(pmi.size(), 3u);
    EXPECT_EQ(pmi[2].title, "PMI");
    EXPECT_DOUBLE_EQ(pmi[2].share, 900.0 / 1100.0);
    // The third slot takes 0x555555 whichever home cost fills it.
    EXPECT_EQ(pmi[2].colour, 0x555555u);

    expectSlices(
        pieBreakdown(120000, 60000, 180, 12, 0, 1000, 0),
        {{"Principal", "61.5%", 0x0885C2}, {"Interest", "30.8%", 0xFBB132}, {"Home Insurance", "7.7%", 0x555555}});

    const std::vector<PieShare> all = pieBreakdown(120000, 60000, 180, 12, 2000, 1000, 500);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[2].title, "Property Tax");
    EXPECT_EQ(all[3].title, "Home Insurance");
    // With all five slices, colours follow position, not title.
    EXPECT_EQ(all[3].colour, 0x1C8B3Cu);
    EXPECT_EQ(all[4].title, "PMI");
    EXPECT_EQ(all[4].colour, 0xED334Eu);
}

TEST(PieBreakdown, NoPaymentsAYearNoHomeCosts)
{
    // With zero payments a year, every home-cost slice is dropped.
    EXPECT_EQ(pieBreakdown(120000, 60000, 180, 0, 2000, 1000, 500).size(), 2u);
}

struct HomeCostCase {
    const char* what;
    LoanInputs in;
    qint64 paymentsMade;
    std::vector<const char*> labels;
};

// The home costs of the payments made, beside the interest of the same
// payments: a loan repaid early, or whose duration holds part of a
// payment, carries them no further than its last payment.  The shares are
// worked out exactly elsewhere.
TEST(PieBreakdown, HomeCostsOfThePaymentsMade)
{
    // Builds a monthly loan whose term is given in months, with yearly home costs.
    auto home = [](double amount, double rate, double months, double tax, double insurance, double pmi) {
        LoanInputs in = LoanTest::loan(amount, rate, months, Months, Monthly);
        in.propertyTax = LoanTest::decimal(tax);
        in.homeInsurance = LoanTest::decimal(insurance);
        in.pmi = LoanTest::decimal(pmi);
        return in;
    };
    const HomeCostCase cases[] = {
        {"200,000 at 5 % over 5,200 months, repaid at payment 2,823",
         home(200000, 5, 5200, 3000, 0, 0),
         2823,
         {"6.5%", "70.4%", "23.1%"}},
        {"15,000 at 8 % over 5,200 months, repaid at payment 1,387",
         home(15000, 8, 5200, 0, 600, 0),
         1387,
         {"7.2%", "59.4%", "33.3%"}},
        {"18.5 months make 18 payments", home(10000, 6, 18.5, 0, 0, 600), 18, {"87.9%", "4.2%", "7.9%"}},
        {"the reference loan runs its term",
         home(200000, 6, 360, 2400, 1200, 900),
         360,
         {"35.3%", "40.9%", "12.7%", "6.4%", "4.8%"}},
    };
    for (const HomeCostCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanResult r = LoanTest::calculated(c.in);
        ASSERT_EQ(r.paymentsMade, c.paymentsMade);
        // Feeds the calculator's financed amount, charges, payments made and payments a year, so
        // early repayment shortens the home costs.
        const std::vector<PieShare> shares = pieBreakdown(r.financed.amount, r.financeCharges, r.paymentsMade, r.f,
                                                          c.in.propertyTax, c.in.homeInsurance, c.in.pmi);
        ASSERT_EQ(shares.size(), c.labels.size());
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_EQ(pieLabel(shares[i].share), c.labels[i]) << shares[i].title.toStdString();
    }
}

TEST(PieBreakdown, SharesOfANothingTotalAreZero)
{
    // Interest of -1,000 makes the total zero; shares stay 0 rather than dividing by it.
    for (const PieShare& s : pieBreakdown(1000, -1000, 1, 12, 0, 0, 0))
        EXPECT_EQ(s.share, 0);
}

TEST(PieBreakdown, Labels)
{
    EXPECT_EQ(pieLabel(0.5), "50.0%");
    EXPECT_EQ(pieLabel(1), "100.0%");
    // Labels drop the leading zero below one percent.
    EXPECT_EQ(pieLabel(0.005), ".5%");
    EXPECT_EQ(pieLabel(0), ".0%");
    EXPECT_EQ(pieLabel(-0.005), "-.5%");
    // A share that is not a number gets an empty label.
    EXPECT_EQ(pieLabel(std::nan("")), "");
}

struct AxisCase {
    qint64 n;
    int unit;
    qint64 units;
    float majorUnit;
    qint64 labelInterval;
};

// Under two years the major unit is payments per month, otherwise payments per year; labels fall
// every n - 1 payments, so only the first and last show.
TEST(LineAxis, MajorUnitAndLabelInterval)
{
    const AxisCase cases[] = {
        {18, Months, 18, 1.0f, 17},    // under two years: per month
        {24, Months, 24, 12.0f, 23},   // two years: per year
        {99, Months, 23, float(99.0 / 23.0), 98},
        {780, Years, 30, 26.0f, 779},
        {1, Months, 1, 1.0f, 0},    // one payment: the first label only
        {0, Months, 0, 1.0f, -1},   // never a unit of 0 or not a number
        {12, -1, 12, 1.0f, 11},
    };
    for (const AxisCase& c : cases) {
        const LineAxis axis = lineAxis(c.n, duration(c.unit, c.units));
        EXPECT_FLOAT_EQ(axis.majorUnit, c.majorUnit) << c.n;
        EXPECT_TRUE(std::isfinite(axis.majorUnit) && axis.majorUnit > 0) << c.n;
        EXPECT_EQ(axis.labelInterval, c.labelInterval) << c.n;
    }
    // 99 / 23 checked as a float value.
    EXPECT_FLOAT_EQ(lineAxis(99, duration(Months, 23)).majorUnit, 4.304348f);
}

TEST(LineChartData, ThousandsPerPayment)
{
    // The reference loan is 200,000 at 6% over 360 months; first interest is 1,000 (1.0 thousand),
    // first principal 199.10.
    const LineChartData d = lineChartData(LoanTest::calculated(LoanTest::referenceLoan()).schedule);
    ASSERT_EQ(d.balance.size(), 360u);
    EXPECT_NEAR(d.principal.front(), 0.1991, 1e-12);
    EXPECT_NEAR(d.interest.front(), 1.0, 1e-12);
    EXPECT_NEAR(d.balance.front(), 199.8009, 1e-12);
    // Principal and interest are running totals, so the last principal is the whole 200 thousand.
    EXPECT_NEAR(d.principal.back(), 200, 1e-9);
    EXPECT_NEAR(d.interest.back(), 231.67706, 1e-5);
    EXPECT_EQ(d.balance.back(), 0);
}

TEST(LineStatus, Texts)
{
    // Index 0 is payment 1, and 1.5 thousand prints as $1,500.00.
    EXPECT_EQ(lineStatusText(0, "Principal", 1.5f), "Payment #1 - Principal: $1,500.00");
    EXPECT_TRUE(lineStatusText(4, "Balance", 187.65432f).endsWith("$187,654.33"));
    // Float precision shows in the cents: 1234.56789f prints .87.
    EXPECT_TRUE(lineStatusText(4, "Balance", 1234.56789f).endsWith("$1,234,567.87"));
    EXPECT_EQ(lineStatusText(359, "Interest", 0.0f), "Payment #360 - Interest: $0.00");
    EXPECT_EQ(lineChartHint(), "Move your mouse over a line in the chart to see the details of that line");
}

}   // namespace
