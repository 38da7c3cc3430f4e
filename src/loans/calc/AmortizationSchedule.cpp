#include "loans/calc/AmortizationSchedule.h"

#include "loans/calc/LoanMoney.h"

#include <algorithm>

namespace LoanCalc {

QDate paymentDate(const QDate& first, int frequencyIndex, qint64 k)
{
    switch (frequencyIndex) {
    case Weekly: return first.addDays(7 * k);
    case BiWeekly: return first.addDays(14 * k);
    case SemiMonthly: {
        const QDate inMonth = first.addMonths(static_cast<int>(k / 2));
        return k % 2 == 0 ? inMonth : inMonth.addDays(15);
    }
    default: return first.addMonths(static_cast<int>(k));
    }
}

double log2Sum(double a, double b)
{
    const double high = std::max(a, b);
    if (high == -HUGE_VAL)
        return high;
    // A hair more than the sum, for the rounding of these doubles.
    return high + std::log2(1 + std::exp2(std::min(a, b) - high)) + 1e-9;
}

namespace {

// True when paying `principal` clears a balance of `balance`, or comes
// closer to it than `tolerance`, which the errors of the two cannot tell
// from clearing it.
bool paysOff(const WideNumber& balance, const WideNumber& principal, double log2Tolerance)
{
    const int sign = balance.sign();
    const int beyond = sign > 0 ? principal.compare(balance) : -principal.compare(balance);
    return sign == 0 || beyond >= 0 || (principal - balance).log2Magnitude() <= log2Tolerance;
}

// The error bounds of one schedule, as powers of two.  Every operation
// rounds to within 2^-precision of its result, relatively; the balance's
// error grows by (1 + rate) with every payment.
struct ErrorBounds {
    double unit;         // log2 of the relative rounding error
    double rate;         // log2 of the rate's error
    double rateFactor;   // log2(|rate| + the rate's error)
    double payment;      // the payment read at the working precision
    double balance;      // the balance carried so far
    double sums = -HUGE_VAL;

    ErrorBounds(const Bounded& r, const WideNumber& amount, const WideNumber& payment)
        : unit(-double(r.value.precision())), rate(r.log2Error),
          rateFactor(log2Sum(r.value.log2Magnitude(), r.log2Error)), payment(unit + payment.log2Magnitude()),
          balance(unit + amount.log2Magnitude())
    {
    }
    // The error of a rounded result of magnitude `value` with inputs off
    // by 2^inputs.
    double rounded(double inputs, const WideNumber& value) const
    {
        return log2Sum(inputs, unit + value.log2Magnitude() + 0.01);
    }
};

}   // namespace

Schedule amortize(const BigNumber& amount, const Bounded& rate, const BigNumber& payment, qint64 count,
                  const QDate& firstPayment, int frequencyIndex, double errorLimit)
{
    Schedule s;
    s.log2Error = -HUGE_VAL;
    if (count < 1 || count > kMaxPayments)
        return s;
    const long bits = rate.value.precision();
    const WideNumber& r = rate.value;
    const WideNumber owed(amount, bits);
    const WideNumber regular(payment, bits);
    const WideNumber zero(std::int64_t(0), bits);
    ErrorBounds e(rate, owed, regular);

    s.payments.reserve(static_cast<size_t>(count));
    WideNumber balance = owed;
    WideNumber yearInterest = zero;
    BigNumber yearPaid;   // in cents, as shown
    WideNumber paidPrincipal = zero;
    WideNumber paidInterest = zero;
    WideNumber totalPaid = zero;
    WideNumber totalInterest = zero;
    // Rounded to cents from a figure and its bound; a half cent within the
    // bound leaves the schedule undecided.
    auto cents = [&s](const WideNumber& value, double log2Error) {
        std::optional<BigNumber> c = centsWithin(value, log2Error);
        if (!c)
            s.undecided = true;
        return c.value_or(BigNumber());
    };
    QDate date = paymentDate(firstPayment, frequencyIndex, 0);
    for (qint64 k = 0; k < count; ++k) {
        const WideNumber interest = balance * r;
        const double interestError =
            e.rounded(log2Sum(e.balance + e.rateFactor, balance.log2Magnitude() + e.rate), interest);
        WideNumber principal = regular - interest;
        double principalError = e.rounded(log2Sum(interestError, e.payment), principal);
        WideNumber paid = regular;
        double paidError = e.payment;
        const bool last = k == count - 1 || paysOff(balance, principal, log2Sum(principalError, e.balance) + 1);
        if (last) {
            principal = balance;
            principalError = e.balance;
            paid = balance + interest;
            paidError = e.rounded(log2Sum(e.balance, interestError), paid);
            balance = zero;
            e.balance = -HUGE_VAL;
        } else {
            balance -= principal;
            // Carried on: the error so far and this payment's principal's,
            // which holds the error so far times the rate.
            e.balance = e.rounded(log2Sum(e.balance, principalError), balance);
        }
        yearInterest += interest;
        paidPrincipal += principal;
        paidInterest += interest;
        totalPaid += paid;
        totalInterest += interest;
        // Each sum holds every term's error and its own roundings.
        const double sumRounding =
            e.unit + 0.01 + std::log2(5.0) +
            std::max({paidPrincipal.log2Magnitude(), paidInterest.log2Magnitude(), totalPaid.log2Magnitude(),
                      totalInterest.log2Magnitude(), yearInterest.log2Magnitude()});
        e.sums = log2Sum(e.sums, log2Sum(std::max({principalError, interestError, paidError}), sumRounding));
        s.log2Error = std::max({s.log2Error, e.balance, interestError, principalError, paidError, e.sums});
        if (s.log2Error > errorLimit)
            return s;

        // The payment and its interest are each rounded once, and the
        // principal is what is left of the payment as shown, so that every
        // row adds up to its payment.
        const BigNumber paidShown = last ? cents(paid, paidError) : payment;
        const BigNumber interestShown = cents(interest, interestError);
        const BigNumber balanceShown = cents(balance, e.balance);
        s.payments.push_back({k + 1, date, paidShown, roundedToCents(paidShown - interestShown), interestShown,
                              balanceShown, paidPrincipal.toBigNumber(), paidInterest.toBigNumber()});
        yearPaid += paidShown;

        const QDate next = last ? QDate() : paymentDate(firstPayment, frequencyIndex, k + 1);
        if (last || next.year() != date.year()) {
            // The same for the year: its interest rounded once, its
            // principal what is left of its payments.
            const BigNumber yearInterestShown = cents(yearInterest, e.sums);
            s.years.push_back({date.year(), roundedToCents(yearPaid - yearInterestShown), yearInterestShown,
                               balanceShown, static_cast<qsizetype>(s.payments.size() - 1)});
            yearInterest = zero;
            yearPaid = BigNumber();
        }
        if (s.undecided)
            return s;
        if (last)
            break;
        date = next;
    }
    s.totalPaid = totalPaid.toBigNumber();
    s.totalInterest = totalInterest.toBigNumber();
    return s;
}

QStringList scheduleHeadings()
{
    return {QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Principal"), QStringLiteral("Interest"),
            QStringLiteral("Balance")};
}

std::array<int, kScheduleColumns> scheduleColumnWidths(int width, const std::array<int, kScheduleColumns>& needed)
{
    // A column whose share falls short takes what it needs, which leaves
    // less to share among the others; repeated until every share is enough.
    std::array<bool, kScheduleColumns> fixed{};
    std::array<int, kScheduleColumns> widths{};
    for (bool more = true; more;) {
        more = false;
        int rest = width;
        int percents = 0;
        for (int c = 0; c < kScheduleColumns; ++c) {
            if (fixed[size_t(c)])
                rest -= needed[size_t(c)];
            else
                percents += kScheduleColumnPercents[size_t(c)];
        }
        rest = std::max(rest, 0);
        for (int c = 0; c < kScheduleColumns; ++c) {
            const auto i = size_t(c);
            if (fixed[i]) {
                widths[i] = needed[i];
                continue;
            }
            widths[i] = rest * kScheduleColumnPercents[i] / percents;
            if (widths[i] < needed[i]) {
                fixed[i] = true;
                more = true;
            }
        }
    }
    int others = 0;
    for (int c = 0; c < kScheduleColumns - 1; ++c)
        others += widths[size_t(c)];
    widths.back() = std::max(widths.back(), width - others);
    return widths;
}

std::vector<ScheduleRow> scheduleRows(const Schedule& schedule, const NumberSymbols& symbols)
{
    std::vector<ScheduleRow> rows;
    rows.reserve(schedule.payments.size() + schedule.years.size());
    auto year = schedule.years.cbegin();
    for (qsizetype i = 0; i < static_cast<qsizetype>(schedule.payments.size()); ++i) {
        const SchedulePayment& p = schedule.payments[static_cast<size_t>(i)];
        ScheduleRow row;
        const QString date = p.date.isValid()
                               ? QStringLiteral("%1/%2").arg(p.date.month(), 2, 10, QLatin1Char('0')).arg(p.date.year())
                               : QString();
        row.cells = {QString::number(p.number), date, moneyText(p.principal, symbols), moneyText(p.interest, symbols),
                     moneyText(p.balance, symbols)};
        row.dateKey = p.date.isValid() ? qint64(p.date.year()) * 100 + p.date.month() : 0;
        row.principal = p.principal;
        row.interest = p.interest;
        row.balance = p.balance;
        rows.push_back(std::move(row));
        if (year != schedule.years.cend() && year->afterPayment == i) {
            ScheduleRow total;
            total.yearRow = true;
            total.cells = {QString(), p.date.isValid() ? QString::number(year->year) : QString(),
                           moneyText(year->principal, symbols), moneyText(year->interest, symbols),
                           moneyText(year->balance, symbols)};
            total.dateKey = p.date.isValid() ? qint64(year->year) * 100 + 13 : 0;
            total.principal = year->principal;
            total.interest = year->interest;
            total.balance = year->balance;
            rows.push_back(std::move(total));
            ++year;
        }
    }
    return rows;
}

std::optional<int> compareRows(const ScheduleRow& a, const ScheduleRow& b, int column)
{
    switch (column) {
    case 1: return a.dateKey < b.dateKey ? -1 : (b.dateKey < a.dateKey ? 1 : 0);
    case 2: return a.principal.compare(b.principal);
    case 3: return a.interest.compare(b.interest);
    case 4: return a.balance.compare(b.balance);
    default: return std::nullopt;
    }
}

}   // namespace LoanCalc
