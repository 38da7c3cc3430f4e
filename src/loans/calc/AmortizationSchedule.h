#pragma once

// The amortization schedule of a loan and the rows of the schedule list.
//
// Each payment pays the interest on the balance and the rest of it goes to
// the principal.  The payment is the one the loan shows, in cents; the
// payment that clears the balance, or the last one of the term, settles
// what is still owed, so the balance always ends at zero, and the schedule
// ends with it: a loan repaid early makes fewer payments than its term
// allows.  Payment dates follow the payment frequency.  A year total
// follows the last payment dated in each calendar year.
//
// The balance is carried unrounded at the precision of the rate per
// period, and a bound on the error of every amount is kept as the schedule
// is worked out: each payment's rounding error grows with (1 + rate) for
// every later payment, so a long loan at a high rate needs far more than
// 256 bits to be right to the cent.  The figures shown are rounded to
// cents from the wide values within their bounds.

#include "platform/BigNumber.h"
#include "platform/WideNumber.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

struct NumberSymbols;

namespace LoanCalc {

// Indexes of the payment-frequency menu.
enum FrequencyIndex { Weekly = 0, BiWeekly = 1, SemiMonthly = 2, Monthly = 3 };

// The most payments a loan may have.
constexpr qint64 kMaxPayments = 5200;

// The date of payment k (0 for the first): weekly every 7 days, bi-weekly
// every 14 days, semi-monthly on the first payment's day of each month and
// 15 days after it, monthly on the first payment's day of each month (the
// month's last day when the month is shorter).  Any other index steps
// monthly.
QDate paymentDate(const QDate& first, int frequencyIndex, qint64 k);

// The figures a row shows are in cents: the payment and the interest each
// the exact one rounded once, half up, the principal the payment less the
// interest as shown, the balance the exact one rounded.  The sums paid so
// far are the exact ones, for the chart.
struct SchedulePayment {
    qint64 number = 0;   // 1 for the first payment
    QDate date;
    BigNumber payment;     // principal + interest
    BigNumber principal;   // payment - interest
    BigNumber interest;
    BigNumber balance;         // owed after this payment
    BigNumber paidPrincipal;   // principal paid up to and with this payment
    BigNumber paidInterest;    // interest paid up to and with this payment
};

// In cents: the year's interest rounded once, the principal its payments
// as shown less that interest.
struct ScheduleYear {
    int year = 0;
    BigNumber principal;   // paid in the year
    BigNumber interest;
    BigNumber balance;            // owed after the year's last payment
    qsizetype afterPayment = 0;   // index in payments of the year's last payment
};

struct Schedule {
    std::vector<SchedulePayment> payments;   // the payments made, the settling one last
    std::vector<ScheduleYear> years;
    BigNumber totalPaid;   // every payment, the settling one included, exactly
    BigNumber totalInterest;
    // A bound on the error of every amount above before it was rounded:
    // |error| <= 2^log2Error.
    double log2Error = 0;
    // A figure's bound held a half cent, so that it could not be rounded
    // to cents: the schedule is incomplete, and more precision settles it.
    bool undecided = false;
};

// A value worked out at some precision, with a bound on how far it may be
// from the exact value: |value - exact| <= 2^log2Error (minus infinity
// when it is exact).
struct Bounded {
    WideNumber value;
    double log2Error = 0;
};

// log2(2^a + 2^b), rounded up: the bound on a sum of two errors.
double log2Sum(double a, double b);

// The schedule of up to `count` payments of `payment` (in cents) on
// `amount` at `rate` per payment period, worked out at the rate's
// precision; the amount and the payment are the decimals they stand for.
// A count outside 1 to kMaxPayments gives an empty schedule.  An invalid
// first date gives rows without dates and one year total at the end.  Work
// stops as soon as the error bound passes 2^errorLimit, or a figure cannot
// be rounded to cents within its bound: the schedule is then incomplete,
// its log2Error above the limit or undecided set.  Throws BigNumberError
// when an amount leaves the number type's range.
Schedule amortize(const BigNumber& amount, const Bounded& rate, const BigNumber& payment, qint64 count,
                  const QDate& firstPayment, int frequencyIndex, double errorLimit = HUGE_VAL);

// The schedule list: five columns.
constexpr int kScheduleColumns = 5;
QStringList scheduleHeadings();   // "#", "Date", "Principal", "Interest", "Balance"
constexpr std::array<int, kScheduleColumns> kScheduleColumnPercents{8, 18, 22, 22, 30};
constexpr unsigned kYearRowColour = 0x0000FF;   // year rows are bold in this colour

// The column widths of a schedule list `width` wide whose columns' widest
// texts need `needed`: each column its share of the width, or what it
// needs where that is more, the other columns sharing what is left in
// their proportions, and the last one taking the rest.  Where the needs
// add up to more than the width, every column has what it needs.
std::array<int, kScheduleColumns> scheduleColumnWidths(int width, const std::array<int, kScheduleColumns>& needed);

struct ScheduleRow {
    // A payment row: number, "MM/YYYY", principal, interest, balance.
    // A year row: "", "YYYY", the year's principal and interest, balance.
    QStringList cells;
    bool yearRow = false;
    // Sort keys of the Date and the money columns.
    qint64 dateKey = 0;   // year * 100 + month; a year row year * 100 + 13
    BigNumber principal;
    BigNumber interest;
    BigNumber balance;
};

// The rows in list order: each year row after the year's last payment.
std::vector<ScheduleRow> scheduleRows(const Schedule& schedule, const NumberSymbols& symbols);

// The order of two rows when the list is sorted on `column`: -1, 0 or 1 by
// the date key (column 1) or the amount (columns 2 to 4); no order of its
// own for the "#" column.  Rows that compare equal keep their order when
// the caller sorts stably.
std::optional<int> compareRows(const ScheduleRow& a, const ScheduleRow& b, int column);

}   // namespace LoanCalc
