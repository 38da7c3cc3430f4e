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

namespace {

// True when paying `principal` clears a balance of `balance` or more.
bool paysOff(const BigNumber& balance, const BigNumber& principal)
{
    const int sign = balance.compare(BigNumber());
    if (sign > 0)
        return principal >= balance;
    if (sign < 0)
        return principal <= balance;
    return true;
}

}   // namespace

Schedule amortize(const BigNumber& amount, const BigNumber& rate, const BigNumber& payment, qint64 count,
                  const QDate& firstPayment, int frequencyIndex)
{
    Schedule s;
    if (count < 1 || count > kMaxPayments)
        return s;
    s.payments.reserve(static_cast<size_t>(count));
    BigNumber balance = amount;
    BigNumber yearPrincipal;
    BigNumber yearInterest;
    BigNumber paidPrincipal;
    BigNumber paidInterest;
    QDate date = paymentDate(firstPayment, frequencyIndex, 0);
    for (qint64 k = 0; k < count; ++k) {
        const bool last = k == count - 1;
        const BigNumber interest = balance * rate;
        BigNumber principal = payment - interest;
        BigNumber paid = payment;
        if (last || paysOff(balance, principal)) {
            principal = balance;
            paid = balance + interest;
            balance = BigNumber();
        } else {
            balance -= principal;
        }
        yearPrincipal += principal;
        yearInterest += interest;
        paidPrincipal += principal;
        paidInterest += interest;
        s.totalPaid += paid;
        s.totalInterest += interest;
        s.payments.push_back(
            {k + 1, date, std::move(paid), std::move(principal), interest, balance, paidPrincipal, paidInterest});

        const QDate next = last ? QDate() : paymentDate(firstPayment, frequencyIndex, k + 1);
        if (last || next.year() != date.year()) {
            s.years.push_back({date.year(), std::move(yearPrincipal), std::move(yearInterest), balance,
                               static_cast<qsizetype>(s.payments.size() - 1)});
            yearPrincipal = BigNumber();
            yearInterest = BigNumber();
        }
        date = next;
    }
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
