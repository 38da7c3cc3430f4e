#include "loans/calc/AmortizationSchedule.h"

#include "app/NumberText.h"

namespace LoanCalc {

QDate paymentDate(const QDate& first, int frequencyIndex, qint64 k)
{
    switch (frequencyIndex) {
    case Weekly:
        return first.addDays(7 * k);
    case BiWeekly:
        return first.addDays(14 * k);
    case SemiMonthly: {
        const QDate inMonth = first.addMonths(static_cast<int>(k / 2));
        return k % 2 == 0 ? inMonth : inMonth.addDays(15);
    }
    default:
        return first.addMonths(static_cast<int>(k));
    }
}

namespace {

// True when paying `principal` clears a balance of `balance` or more.
bool paysOff(double balance, double principal)
{
    if (balance > 0)
        return principal >= balance;
    if (balance < 0)
        return principal <= balance;
    return balance == 0;
}

}  // namespace

Schedule amortize(double amount, double rate, double payment, qint64 count, const QDate& firstPayment,
                  int frequencyIndex)
{
    Schedule s;
    if (count < 1 || count > kMaxPayments)
        return s;
    s.payments.reserve(static_cast<size_t>(count));
    double balance = amount;
    double yearPrincipal = 0;
    double yearInterest = 0;
    double paidPrincipal = 0;
    double paidInterest = 0;
    QDate date = paymentDate(firstPayment, frequencyIndex, 0);
    for (qint64 k = 0; k < count; ++k) {
        const bool last = k == count - 1;
        const double interest = balance * rate;
        double principal = payment - interest;
        double paid = payment;
        if (last || paysOff(balance, principal)) {
            principal = balance;
            paid = balance + interest;
            balance = 0;
        } else {
            balance -= principal;
        }
        yearPrincipal += principal;
        yearInterest += interest;
        paidPrincipal += principal;
        paidInterest += interest;
        s.totalPaid += paid;
        s.totalInterest += interest;
        s.payments.push_back({k + 1, date, paid, principal, interest, balance, paidPrincipal, paidInterest});

        const QDate next = last ? QDate() : paymentDate(firstPayment, frequencyIndex, k + 1);
        if (last || next.year() != date.year()) {
            s.years.push_back({date.year(), yearPrincipal, yearInterest, balance,
                               static_cast<qsizetype>(s.payments.size() - 1)});
            yearPrincipal = 0;
            yearInterest = 0;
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
        row.cells = {QString::number(p.number), date, NumberText::moneyText(p.principal, symbols),
                     NumberText::moneyText(p.interest, symbols), NumberText::moneyText(p.balance, symbols)};
        row.dateKey = p.date.isValid() ? qint64(p.date.year()) * 100 + p.date.month() : 0;
        row.principal = p.principal;
        row.interest = p.interest;
        row.balance = p.balance;
        rows.push_back(std::move(row));
        if (year != schedule.years.cend() && year->afterPayment == i) {
            ScheduleRow total;
            total.yearRow = true;
            total.cells = {QString(), p.date.isValid() ? QString::number(year->year) : QString(),
                           NumberText::moneyText(year->principal, symbols), NumberText::moneyText(year->interest, symbols),
                           NumberText::moneyText(year->balance, symbols)};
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
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case 1: return order(a.dateKey, b.dateKey);
    case 2: return order(a.principal, b.principal);
    case 3: return order(a.interest, b.interest);
    case 4: return order(a.balance, b.balance);
    default: return std::nullopt;
    }
}

}  // namespace LoanCalc
