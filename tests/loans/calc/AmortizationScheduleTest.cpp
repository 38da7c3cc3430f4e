#include "LoanTestInputs.h"
#include "loans/calc/AmortizationSchedule.h"
#include "loans/calc/LoanCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace LoanCalc;

namespace {

const NumberSymbols kDollar;

QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

using LoanTest::D;
using LoanTest::N;

Schedule referenceSchedule() { return LoanTest::calculated(LoanTest::referenceLoan()).schedule; }

TEST(Schedule, ReferenceLoanRows)
{
    const std::vector<ScheduleRow> rows = scheduleRows(referenceSchedule(), kDollar);
    ASSERT_EQ(rows.size(), 360u + 31u);   // a year row for each of 2024 to 2054
    EXPECT_EQ(rows.front().cells, cells({"1", "03/2024", "$199.10", "$1,000.00", "$199,800.90"}));
    EXPECT_FALSE(rows.front().yearRow);

    // The first year, March to December, is closed by its year row.
    EXPECT_EQ(rows[9].cells[1], "12/2024");
    EXPECT_TRUE(rows[10].yearRow);
    EXPECT_EQ(rows[10].cells[0], "");
    EXPECT_EQ(rows[10].cells[1], "2024");
    EXPECT_EQ(rows[11].cells[1], "01/2025");

    // The last payment settles the balance: $1,200.16 (1,200.1550...), of
    // which $5.97 is interest.
    const ScheduleRow& last = rows[rows.size() - 2];
    EXPECT_EQ(last.cells, cells({"360", "02/2054", "$1,194.19", "$5.97", "$.00"}));
    EXPECT_TRUE(rows.back().yearRow);
    EXPECT_EQ(rows.back().cells[1], "2054");
    EXPECT_EQ(rows.back().cells[4], "$.00");
    const long yearRows = std::count_if(rows.begin(), rows.end(), [](const ScheduleRow& r) { return r.yearRow; });
    EXPECT_EQ(yearRows, 31);
}

TEST(Schedule, TotalsAreThePaymentsMade)
{
    const Schedule s = referenceSchedule();
    EXPECT_EQ(moneyText(s.totalPaid, kDollar), "$431,677.06");
    EXPECT_EQ(moneyText(s.totalInterest, kDollar), "$231,677.06");
    EXPECT_EQ(moneyText(s.payments.back().payment, kDollar), "$1,200.16");
    EXPECT_TRUE(s.payments.back().balance.isZero());
}

TEST(Schedule, YearTotalsSumTheirPayments)
{
    const Schedule s = referenceSchedule();
    EXPECT_EQ(s.years.front().afterPayment, 9);
    // The year's interest is its exact interest rounded once.
    EXPECT_EQ(moneyText(s.years.front().interest, kDollar), moneyText(s.payments[9].paidInterest, kDollar));
    EXPECT_EQ(s.years.front().balance, s.payments[9].balance);
}

// Every row's principal and interest add up to its payment as shown, and
// every year's to the year's payments; the last row's payment is the last
// payment the window shows.
TEST(Schedule, EveryRowAddsUpToItsPayment)
{
    auto exact = [](const char* amount, const char* rate, double duration, int unit, int frequency, int compounded) {
        LoanInputs in = LoanTest::loan(0, 0, duration, unit, frequency, compounded);
        in.amountFinanced = N(amount);
        in.annualRate = N(rate);
        return in;
    };
    const LoanInputs loans[] = {
        LoanTest::referenceLoan(),
        exact("200000", "5", 5200, Months, Monthly, LoanTest::MonthlyApr),
        exact("15000", "8", 5200, Months, Monthly, LoanTest::MonthlyApr),
        exact("976757.76", "20.65", 39, Years, Weekly, LoanTest::Daily),
        exact("-250000", "5", 15, Years, BiWeekly, LoanTest::MonthlyApr),
        exact("98765432109876.54", "3.125", 2.5, Years, SemiMonthly, 3),
        exact("3509662962440242098.23", "7.1234", 3, Months, Monthly, LoanTest::MonthlyApr),
        exact("95099541271493613609298938584984.61", "9.99", 12, Months, Monthly, LoanTest::MonthlyApr),
    };
    for (const LoanInputs& in : loans) {
        SCOPED_TRACE(in.amountFinanced.toString().toStdString());
        const LoanResult r = LoanTest::calculated(in);
        const Schedule& s = r.schedule;
        for (const SchedulePayment& p : s.payments) {
            ASSERT_EQ(roundedToCents(p.payment), p.payment) << p.number;
            ASSERT_EQ(roundedToCents(p.interest), p.interest) << p.number;
            ASSERT_EQ(moneyText(p.principal + p.interest, kDollar), moneyText(p.payment, kDollar)) << p.number;
            if (p.number < r.paymentsMade) {
                ASSERT_EQ(p.payment, r.payment) << p.number;
            }
        }
        EXPECT_EQ(s.payments.back().payment, r.lastPayment);
        const LoanResultTexts t = resultTexts(r, kDollar);
        EXPECT_EQ(moneyText(s.payments.back().payment, kDollar), t.lastPayment.isEmpty() ? t.payment : t.lastPayment);
        qsizetype first = 0;
        for (const ScheduleYear& y : s.years) {
            BigNumber paid;
            for (qsizetype i = first; i <= y.afterPayment; ++i)
                paid += s.payments[size_t(i)].payment;
            EXPECT_EQ(moneyText(y.principal + y.interest, kDollar), moneyText(paid, kDollar)) << y.year;
            first = y.afterPayment + 1;
        }
        // The rows as the list, the report and the window show them.
        for (const ScheduleRow& row : scheduleRows(s, kDollar)) {
            const BigNumber principal = BigNumber::fromString(NumberText::unformat(row.cells[2], kDollar));
            const BigNumber interest = BigNumber::fromString(NumberText::unformat(row.cells[3], kDollar));
            EXPECT_EQ(principal, row.principal);
            EXPECT_EQ(interest, row.interest);
        }
    }
}

// The rows against the same method worked out in rationals elsewhere: the
// payment and the interest each rounded once from their exact values, the
// principal the rest of the payment, the balance the exact one rounded.
TEST(Schedule, RowsMatchAnExactComputation)
{
    struct RowsCase {
        const char* amount;
        const char* rate;
        double months;
        std::vector<QStringList> rows;   // #, principal, interest, balance
    };
    const RowsCase cases[] = {
        {"3509662962440242098.23",
         "7.1234",
         3,
         {cells({"1", "$1,162,970,407,698,880,885.43", "$20,833,944,288,872,350.47", "$2,346,692,554,741,361,212.80"}),
          cells({"2", "$1,169,873,993,867,382,725.51", "$13,930,358,120,370,510.39", "$1,176,818,560,873,978,487.28"}),
          cells({"3", "$1,176,818,560,873,978,487.29", "$6,985,791,113,774,748.63", "$.00"})}},
        // A first interest of exactly half a cent more: 1.005.
        {"201",
         "6",
         3,
         {cells({"1", "$66.66", "$1.01", "$134.34"}), cells({"2", "$67.00", "$.67", "$67.34"}),
          cells({"3", "$67.33", "$.34", "$.00"})}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.amount);
        LoanInputs in = LoanTest::loan(0, 0, c.months, Months, Monthly);
        in.amountFinanced = N(c.amount);
        in.annualRate = N(c.rate);
        std::vector<QStringList> rows;
        for (const ScheduleRow& row : scheduleRows(LoanTest::calculated(in).schedule, kDollar))
            if (!row.yearRow)
                rows.push_back({row.cells[0], row.cells[2], row.cells[3], row.cells[4]});
        EXPECT_EQ(rows, c.rows);
    }
}

struct DateCase {
    const char* what;
    QDate first;
    int frequency;
    std::vector<QDate> dates;
};

TEST(Schedule, DatesFollowThePaymentFrequency)
{
    // clang-format off
    const DateCase cases[] = {
        {"weekly", QDate(2024, 12, 24), Weekly, {QDate(2024, 12, 24), QDate(2024, 12, 31), QDate(2025, 1, 7)}},
        {"bi-weekly", QDate(2024, 3, 1), BiWeekly, {QDate(2024, 3, 1), QDate(2024, 3, 15), QDate(2024, 3, 29)}},
        {"semi-monthly", QDate(2024, 1, 10), SemiMonthly,
         {QDate(2024, 1, 10), QDate(2024, 1, 25), QDate(2024, 2, 10), QDate(2024, 2, 25)}},
        {"semi-monthly late in the month", QDate(2024, 1, 20), SemiMonthly,
         {QDate(2024, 1, 20), QDate(2024, 2, 4), QDate(2024, 2, 20), QDate(2024, 3, 6)}},
        {"semi-monthly on the 31st", QDate(2024, 1, 31), SemiMonthly,
         {QDate(2024, 1, 31), QDate(2024, 2, 15), QDate(2024, 2, 29), QDate(2024, 3, 15), QDate(2024, 3, 31)}},
        {"monthly keeps the day", QDate(2024, 1, 31), Monthly,
         {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30)}},
    };
    // clang-format on
    for (const DateCase& c : cases) {
        for (size_t k = 0; k < c.dates.size(); ++k)
            EXPECT_EQ(paymentDate(c.first, c.frequency, qint64(k)), c.dates[k]) << c.what << " payment " << k;
    }
}

TEST(Schedule, BiWeeklyThirtyYearsEndsAfterThirtyYears)
{
    const LoanResult r = LoanTest::calculated(LoanTest::loan(200000, 6, 30, Years, BiWeekly));
    ASSERT_EQ(r.schedule.payments.size(), 780u);
    EXPECT_EQ(r.schedule.payments.back().date, QDate(2024, 3, 1).addDays(14 * 779));
    EXPECT_EQ(r.schedule.payments.back().date.year(), 2054);
    EXPECT_EQ(r.schedule.years.size(), 31u);
}

using LoanTest::periodRate;

// 1,000 at 0.1 % a period, paid 2 a period: it takes 693 payments to repay.
Schedule monthlyFrom(const QDate& first, qint64 count, int frequency = Monthly)
{
    return amortize(1000, periodRate("0.001"), 2, count, first, frequency);
}

std::vector<bool> yearRowMarks(const Schedule& s)
{
    std::vector<bool> marks;
    for (const ScheduleRow& r : scheduleRows(s, kDollar))
        marks.push_back(r.yearRow);
    return marks;
}

TEST(Schedule, YearRowsCloseEachCalendarYear)
{
    std::vector<bool> january(12, false);
    january.push_back(true);
    EXPECT_EQ(yearRowMarks(monthlyFrom(QDate(2024, 1, 5), 12)), january);

    std::vector<bool> march(10, false);
    march.insert(march.end(), {true, false, false, true});
    EXPECT_EQ(yearRowMarks(monthlyFrom(QDate(2024, 3, 5), 12)), march);

    const std::vector<bool> december{false, true, false, true};
    EXPECT_EQ(yearRowMarks(monthlyFrom(QDate(2024, 12, 5), 2)), december);
}

TEST(Schedule, BiWeeklyYearRowsFollowTheRealYears)
{
    const Schedule s = monthlyFrom(QDate(2021, 7, 1), 26, BiWeekly);
    EXPECT_EQ(s.payments.back().date, QDate(2022, 6, 16));
    ASSERT_EQ(s.years.size(), 2u);
    EXPECT_EQ(s.years[0].year, 2021);
    EXPECT_EQ(s.payments[size_t(s.years[0].afterPayment)].date, QDate(2021, 12, 30));
    EXPECT_EQ(s.years[1].year, 2022);
}

TEST(Schedule, PaymentThatWouldOverpaySettlesAndEndsTheSchedule)
{
    const Schedule s = amortize(100, periodRate("0.01"), 60, 4, QDate(2024, 1, 1), Monthly);
    ASSERT_EQ(s.payments.size(), 2u);
    EXPECT_EQ(s.payments[0].principal, 59);
    EXPECT_EQ(s.payments[0].balance, 41);
    EXPECT_EQ(s.payments[1].principal, 41);
    EXPECT_EQ(s.payments[1].interest.toString(), "0.41");
    EXPECT_EQ(s.payments[1].payment.toString(), "41.41");
    EXPECT_TRUE(s.payments[1].balance.isZero());
    ASSERT_EQ(s.years.size(), 1u);
    EXPECT_EQ(s.years[0].afterPayment, 1);
    EXPECT_EQ(s.totalPaid.toString(), "101.41");
}

TEST(Schedule, PaymentRoundedUpEndsAtZeroNeverBelow)
{
    // 1,000 at 1 % a month over 12 months: 88.8488 is shown as 88.85.
    const Schedule s = amortize(1000, periodRate("0.01"), N("88.85"), 12, QDate(2024, 1, 1), Monthly);
    for (const SchedulePayment& p : s.payments)
        EXPECT_FALSE(p.balance.isNegative());
    EXPECT_TRUE(s.payments.back().balance.isZero());
    EXPECT_LT(s.payments.back().payment, N("88.85"));
}

TEST(Schedule, NegativeAmountIsCalculatedLikeAnyOther)
{
    const Schedule s = amortize(-1000, periodRate("0.01"), N("-88.85"), 12, QDate(2024, 1, 1), Monthly);
    EXPECT_TRUE(s.payments[5].balance.isNegative());
    EXPECT_TRUE(s.payments.back().balance.isZero());
    EXPECT_NEAR(D(s.totalPaid), -12 * 88.8488, 0.01);
}

TEST(Schedule, CountOutsideTheLimitsGivesNoRows)
{
    EXPECT_TRUE(amortize(1000, periodRate("0.01"), 100, 0, QDate(2024, 1, 1), Monthly).payments.empty());
    EXPECT_TRUE(amortize(1000, periodRate("0.01"), 100, kMaxPayments + 1, QDate(2024, 1, 1), Monthly).payments.empty());
    // 0.11 a week on 1,000 at 0.01 % takes longer than 5,200 weeks.
    EXPECT_EQ(amortize(1000, periodRate("0.0001"), N("0.11"), kMaxPayments, QDate(2024, 1, 1), Weekly).payments.size(),
              size_t(kMaxPayments));
}

TEST(Schedule, WithoutAFirstDateRowsHaveNoDates)
{
    const std::vector<ScheduleRow> rows = scheduleRows(monthlyFrom(QDate(), 3), kDollar);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells[1], "");
    EXPECT_TRUE(rows[3].yearRow);
}

TEST(Schedule, SortOrder)
{
    const std::vector<ScheduleRow> rows = scheduleRows(monthlyFrom(QDate(2024, 11, 5), 4), kDollar);
    // 11/2024, 12/2024, 2024, 01/2025, 02/2025, 2025
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(compareRows(rows[1], rows[2], 1), -1);   // December before its year row
    EXPECT_EQ(compareRows(rows[2], rows[3], 1), -1);   // the year row before January
    EXPECT_EQ(compareRows(rows[3], rows[0], 1), 1);
    EXPECT_EQ(compareRows(rows[2], rows[0], 2), 1);   // year principal is more than one payment's
    EXPECT_EQ(compareRows(rows[0], rows[0], 4), 0);
    EXPECT_FALSE(compareRows(rows[0], rows[1], 0).has_value());
}

TEST(Schedule, SortOnDateKeepsTheOrderOfPaymentsInOneMonth)
{
    std::vector<ScheduleRow> rows =
        scheduleRows(amortize(1000, periodRate("0.001"), 2, 60, QDate(2024, 11, 1), Weekly), kDollar);
    const std::vector<ScheduleRow> before = rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScheduleRow& a, const ScheduleRow& b) { return compareRows(a, b, 1) < 0; });
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].cells, before[i].cells) << i;
}

struct WidthsRow {
    const char* name;
    int width;
    std::array<int, kScheduleColumns> needed;
    std::array<int, kScheduleColumns> widths;
};

TEST(Schedule, ColumnsTakeTheirSharesOrWhatTheirTextsNeed)
{
    const WidthsRow rows[] = {
        // 8 : 18 : 22 : 22 : 30 of 400
        {"every text fits its share", 400, {20, 50, 60, 60, 80}, {32, 72, 88, 88, 120}},
        {"nothing measured", 400, {}, {32, 72, 88, 88, 120}},
        // "#" takes 40; the others share 360 as 18 : 22 : 22 : 30
        {"a long payment number", 400, {40, 50, 60, 60, 80}, {40, 70, 86, 86, 118}},
        // Principal and Interest take 100 each; the others share 200 as
        // 8 : 18 : 30, the last taking what rounding leaves
        {"wide year totals", 400, {20, 50, 100, 100, 80}, {28, 64, 100, 100, 108}},
        // Date's share of those 200 then falls short too: "#" and Balance
        // share 130 as 8 : 30
        {"one widening leads to another", 400, {20, 70, 100, 100, 80}, {27, 70, 100, 100, 103}},
        {"more than the width", 300, {40, 80, 120, 120, 140}, {40, 80, 120, 120, 140}},
        {"no width", 0, {10, 10, 10, 10, 10}, {10, 10, 10, 10, 10}},
    };
    for (const WidthsRow& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(scheduleColumnWidths(r.width, r.needed), r.widths);
    }
}

}   // namespace
