#include "loans/calc/LoanCalculation.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace LoanCalc {

int compoundingPeriodsPerYear(int compoundedIndex)
{
    static constexpr int periods[] = {365, 52, 12, 4, 2, 1};
    return compoundedIndex >= 0 && compoundedIndex < 6 ? periods[compoundedIndex] : 0;
}

int paymentsPerYear(int frequencyIndex)
{
    static constexpr int payments[] = {52, 26, 24, 12};
    return frequencyIndex >= 0 && frequencyIndex < 4 ? payments[frequencyIndex] : 0;
}

Duration duration(int durationIndex, double d)
{
    if (std::isnan(d))
        return {};
    switch (durationIndex) {
    case Months: return {d, d / 12};
    case Years: return {d * 12, d};
    default: return {};
    }
}

QString durationText(double value, const NumberSymbols& symbols)
{
    constexpr double kLimit = 9.0e18;
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) || std::fabs(value) >= kLimit)
        return QString::number(qint64(std::clamp(std::trunc(value), -kLimit, kLimit)));
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), symbols.decimal);
    return text;
}

qint64 paymentCount(int frequencyIndex, const Duration& duration)
{
    double count = 0;
    switch (frequencyIndex) {
    case Weekly: count = 52 * duration.years; break;
    case BiWeekly: count = 26 * duration.years; break;
    case SemiMonthly: count = 24 * duration.years; break;
    case Monthly: count = duration.months; break;
    default: return 0;
    }
    constexpr double bound = kMaxPayments + 1;
    if (std::isnan(count))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(count, -bound, bound)));
}

AmountFinanced amountFinanced(const LoanInputs& in)
{
    AmountFinanced a;
    if (in.homePrice > 0) {
        a.source = AmountSource::Home;
        a.amount = roundedToCents(in.homePrice - in.homeDown);
    } else if (in.vehiclePrice > 0) {
        a.source = AmountSource::Vehicle;
        const BigNumber taxed = in.vehiclePrice - in.tradeIn;
        a.salesTax = roundedToCents(in.salesTaxRate * taxed / BigNumber(100));
        a.amount = roundedToCents(taxed + a.salesTax + in.owedOnTrade - in.vehicleDown);
    } else {
        a.amount = in.amountFinanced;
    }
    return a;
}

bool amountShowable(const AmountFinanced& a)
{
    return a.source == AmountSource::Typed || (withinLargestAmount(a.amount) && withinLargestAmount(a.salesTax));
}

Refusal refusal(const BigNumber& amountFinanced, const LoanInputs& in)
{
    if (amountFinanced.isZero())
        return Refusal::Amount;
    if (in.annualRate.isZero())
        return Refusal::Rate;
    // Only no duration at all is refused without a word: a short one (half
    // a month, paid monthly) is told why it gives no payment.
    if (in.duration == 0 || std::isnan(in.duration))
        return Refusal::Duration;
    const qint64 n = paymentCount(in.frequencyIndex, duration(in.durationIndex, in.duration));
    if (n < 1 || n > kMaxPayments)
        return Refusal::DurationRange;
    return Refusal::None;
}

QString rateNoticeTitle() { return QStringLiteral("Annual Interest"); }

QString rateNoticeText()
{
    return QStringLiteral("A loan at 0% interest cannot be calculated: its payment is worked out by dividing by the "
                          "interest rate. Enter an annual interest rate other than 0.");
}

QString durationNoticeTitle() { return QStringLiteral("Loan Duration"); }

QString durationNoticeText(const NumberSymbols& symbols)
{
    return QStringLiteral("The duration must give from 1 to %1 payments.")
        .arg(NumberText::fieldText(double(kMaxPayments), symbols));
}

QString tooLargeNoticeTitle() { return QStringLiteral("Number Too Large"); }

QString tooLargeNoticeText(const QString& field)
{
    return QStringLiteral("The %1 is too large a number to calculate with.  Please enter a smaller number.").arg(field);
}

BigNumber ratePerPeriod(const BigNumber& annualRatePercent, int c, int f)
{
    const BigNumber periods(c);
    const BigNumber ratePerCompounding = annualRatePercent / BigNumber(100) / periods;
    // Compounded as often as paid, the power is 1: the rate itself, without
    // the digits that adding and taking away 1 would cost.
    if (c == f)
        return ratePerCompounding;
    return (BigNumber(1) + ratePerCompounding).pow(periods / BigNumber(f)) - BigNumber(1);
}

BigNumber levelPayment(const BigNumber& r, const BigNumber& amount, qint64 n)
{
    return (r * amount) / (BigNumber(1) - (BigNumber(1) + r).pow(BigNumber(std::int64_t(-n))));
}

namespace {

// True when every figure the loan shows is within the largest amount.
bool withinRange(const LoanResult& r)
{
    for (const BigNumber* v : {&r.rawPayment, &r.payment, &r.yearlyPrincipalInterest, &r.financeCharges, &r.totalCost,
                               &r.schedule.totalInterest})
        if (!withinLargestAmount(*v))
            return false;
    if (r.grossPayment && !withinLargestAmount(*r.grossPayment))
        return false;
    for (const SchedulePayment& p : r.schedule.payments)
        if (!withinLargestAmount(p.payment) || !withinLargestAmount(p.principal) || !withinLargestAmount(p.interest) ||
            !withinLargestAmount(p.balance) || !withinLargestAmount(p.paidPrincipal) ||
            !withinLargestAmount(p.paidInterest))
            return false;
    for (const ScheduleYear& y : r.schedule.years)
        if (!withinLargestAmount(y.principal) || !withinLargestAmount(y.interest))
            return false;
    return true;
}

}   // namespace

std::optional<LoanResult> calculate(const LoanInputs& in)
{
    LoanResult r;
    r.financed = amountFinanced(in);
    r.duration = duration(in.durationIndex, in.duration);
    r.c = compoundingPeriodsPerYear(in.compoundedIndex);
    r.f = paymentsPerYear(in.frequencyIndex);
    r.n = paymentCount(in.frequencyIndex, r.duration);
    try {
        const BigNumber& amount = r.financed.amount;
        if (!withinLargestAmount(amount))
            return std::nullopt;
        r.rate = ratePerPeriod(in.annualRate, r.c, r.f);
        r.rawPayment = levelPayment(r.rate, amount, r.n);
        if (!withinLargestAmount(r.rawPayment))
            return std::nullopt;
        r.payment = roundedToCents(r.rawPayment);
        r.yearlyPrincipalInterest = BigNumber(std::int64_t(r.n < r.f ? r.n : r.f)) * r.payment;
        if (in.homePrice > 0)
            r.grossPayment = ((in.propertyTax + in.homeInsurance) + in.pmi) / BigNumber(r.f) + r.payment;
        r.schedule = amortize(amount, r.rate, r.payment, r.n, in.firstPayment, in.frequencyIndex);
        r.totalCost = roundedToCents(r.schedule.totalPaid);
        r.financeCharges = r.totalCost - roundedToCents(amount);
    } catch (const BigNumberError&) {
        // No value, or beyond even the number type's range.
        return std::nullopt;
    }
    if (!withinRange(r))
        return std::nullopt;
    return r;
}

QString resultNoticeTitle() { return QStringLiteral("Loan Calculation"); }

QString resultNoticeText()
{
    return QStringLiteral("This loan cannot be calculated: its payment or its totals are not numbers, or too large "
                          "to show to the cent. Check the amount financed and the annual interest rate.");
}

LoanResultTexts resultTexts(const LoanResult& r, const NumberSymbols& symbols)
{
    LoanResultTexts t;
    t.payment = moneyText(r.payment, symbols);
    t.totalPayments = QString::number(r.n);
    t.yearlyPrincipalInterest = moneyText(r.yearlyPrincipalInterest, symbols);
    if (r.grossPayment)
        t.grossPayment = moneyText(*r.grossPayment, symbols);
    t.principal = moneyText(r.financed.amount, symbols);
    t.financeCharges = moneyText(r.financeCharges, symbols);
    t.totalCost = moneyText(r.totalCost, symbols);
    if (r.financed.source == AmountSource::Vehicle)
        t.salesTax = moneyText(r.financed.salesTax, symbols);
    return t;
}

}   // namespace LoanCalc
