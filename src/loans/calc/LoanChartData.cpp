/*
 * Turns a calculated loan into what its two charts and their texts show: pie shares of principal,
 * interest and the yearly home costs over the payments made, the schedule's three lines in
 * thousands with their payment-number axis, the slice labels, the pie's debug-log line and the
 * line chart's point readout. Each function works from its arguments alone and keeps no state, so
 * the widgets can call them afresh on every display.
 */
#include "loans/calc/LoanChartData.h"

#include "app/NumberText.h"

#include <QLocale>

#include <cmath>

namespace LoanCalc {

namespace {

// The shortest text that reads back as the same double, so the log shows a share such as 2/3 with
// all its digits and not a fixed count of them.
QString plainNumber(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}   // namespace

std::vector<PieShare> pieBreakdown(const BigNumber& amountFinanced, const BigNumber& financeCharges,
                                   qint64 paymentsMade, int paymentsPerYear, const BigNumber& propertyTax,
                                   const BigNumber& homeInsurance, const BigNumber& pmi)
{
    // Shares of a picture: doubles are precise enough.
    const double principal = amountFinanced.nearestDouble();
    const double interest = financeCharges.nearestDouble();
    // With 0 payments a year the home costs come to 0 and drop out, where a division would give no
    // number; 180 monthly payments give 15 years, and a property tax of 3,000 a year then adds
    // 45,000.
    const double years = paymentsPerYear > 0 ? double(paymentsMade) / paymentsPerYear : 0.0;
    const double tax = propertyTax.nearestDouble() * years;
    const double insurance = homeInsurance.nearestDouble() * years;
    const double premium = pmi.nearestDouble() * years;
    const double total = principal + interest + tax + insurance + premium;

    std::vector<PieShare> shares;
    auto add = [&](const char* title, double amount) {
        // A total of 0 gives 0/0, which the isfinite check turns into a share of 0. The colour is
        // chosen by the slice's position, so whichever home cost comes first takes grey; at most
        // five slices are added, one per colour.
        const double share = amount / total;
        shares.push_back({QString::fromLatin1(title), std::isfinite(share) ? share : 0.0, kPieColours[shares.size()]});
    };
    // Principal and interest are always added, even at 0, so they keep the first two colours.
    add("Principal", principal);
    add("Interest", interest);
    if (tax > 0)
        add("Property Tax", tax);
    if (insurance > 0)
        add("Home Insurance", insurance);
    if (premium > 0)
        add("PMI", premium);
    return shares;
}

QString pieLogLine(const std::vector<PieShare>& shares)
{
    QString header = QStringLiteral("Payment Breakdown");
    QString values = QStringLiteral("value");
    for (const PieShare& s : shares) {
        header += QLatin1Char(',') + s.title;
        values += QLatin1Char(',') + plainNumber(s.share);
    }
    // The ", " between the two halves is part of the log format; the items within each half are
    // joined by "," alone.
    return header + QStringLiteral(", ") + values;
}

QString pieLabel(double share)
{
    const double percent = share * 100;
    if (!std::isfinite(percent))
        return QString();
    // A share of 0.005 gives 0.5 percent, "0.5" and then ".5%"; a share of -0.004 gives "-0.4" and
    // then "-.4%".
    QString text = NumberText::fixedText(percent, 1);
    // "#.0": no digit is required before the point.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text + QLatin1Char('%');
}

LineChartData lineChartData(const Schedule& schedule)
{
    LineChartData d;
    const size_t n = schedule.payments.size();
    d.principal.reserve(n);
    d.interest.reserve(n);
    d.balance.reserve(n);
    for (const SchedulePayment& p : schedule.payments) {
        // Divided by 1000 to match the value axis, which the line chart labels in "k".
        d.principal.push_back(p.paidPrincipal.nearestDouble() / 1000);
        d.interest.push_back(p.paidInterest.nearestDouble() / 1000);
        d.balance.push_back(p.balance.nearestDouble() / 1000);
    }
    return d;
}

LineAxis lineAxis(qint64 paymentCount, const Duration& duration)
{
    LineAxis axis;
    const double n = double(paymentCount);
    // One year of monthly payments gives 12 / 12, a division every payment; 30 years monthly gives
    // 360 / 30, a division every 12 payments. A duration of 0 gives an infinite or no number,
    // which becomes 1. An interval of n - 1 puts labels on payments 1 and n.
    const float unit = float(duration.years < 2 ? n / duration.months : n / duration.years);
    axis.majorUnit = std::isfinite(unit) && unit > 0 ? unit : 1.0f;
    axis.labelInterval = paymentCount - 1;
    return axis;
}

QString lineStatusText(qint64 index, const QString& seriesTitle, float value)
{
    // "$###,###,##0.00": grouped, at least one integer digit, two decimals.
    QString amount =
        NumberText::moneyText(double(value) * 1000, NumberSymbols{QStringLiteral("."), QStringLiteral(","), QString()});
    const bool negative = amount.startsWith(QLatin1Char('-'));
    if (negative)
        amount.remove(0, 1);
    if (amount.startsWith(QLatin1Char('.')))
        amount.prepend(QLatin1Char('0'));
    // The index counts from 0; payments are numbered from 1.
    return QStringLiteral("Payment #") + QString::number(index + 1) + QStringLiteral(" - ") + seriesTitle +
           QStringLiteral(": ") + (negative ? QStringLiteral("-$") : QStringLiteral("$")) + amount;
}

QString lineChartHint()
{
    return QStringLiteral("Move your mouse over a line in the chart to see the details of that line");
}

}   // namespace LoanCalc
