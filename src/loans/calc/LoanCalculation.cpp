#include "loans/calc/LoanCalculation.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace LoanCalc {

double roundedToCents(double value)
{
    if (!std::isfinite(value))
        return value;
    return QLocale::c().toDouble(NumberText::fixedText(value, 2));
}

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

qint64 durationUnits(double fieldValue)
{
    constexpr double bound = 9007199254740992.0;  // 2^53
    if (std::isnan(fieldValue))
        return 0;
    return static_cast<qint64>(std::trunc(std::clamp(fieldValue, -bound, bound)));
}

Duration duration(int durationIndex, qint64 units)
{
    const double d = static_cast<double>(units);
    switch (durationIndex) {
    case Months: return {d, d / 12};
    case Years: return {d * 12, d};
    default: return {};
    }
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
        double amount = in.vehiclePrice - in.tradeIn;
        a.salesTax = in.salesTaxRate / 100 * amount;
        amount += a.salesTax;
        amount += in.owedOnTrade;
        amount -= in.vehicleDown;
        a.amount = roundedToCents(amount);
    } else {
        a.amount = in.amountFinanced;
    }
    return a;
}

Refusal refusal(double amountFinanced, const LoanInputs& in)
{
    if (amountFinanced == 0)
        return Refusal::Amount;
    if (in.annualRate == 0)
        return Refusal::Rate;
    const qint64 units = durationUnits(in.duration);
    if (units == 0)
        return Refusal::Duration;
    const qint64 n = paymentCount(in.frequencyIndex, duration(in.durationIndex, units));
    if (n < 1 || n > kMaxPayments)
        return Refusal::DurationRange;
    return Refusal::None;
}

QString durationNoticeTitle() { return QStringLiteral("Loan Duration"); }

QString durationNoticeText()
{
    return QStringLiteral("The duration must give from 1 to 5,200 payments.");
}

double ratePerPeriod(double annualRatePercent, int c, int f)
{
    return std::pow(1 + (annualRatePercent / 100) / double(c), double(c) / double(f)) - 1;
}

double levelPayment(double r, double amount, qint64 n)
{
    return (r * amount) / (1 - std::pow(1 + r, -double(n)));
}

LoanResult calculate(const LoanInputs& in)
{
    LoanResult r;
    r.financed = amountFinanced(in);
    const double amount = r.financed.amount;
    r.duration = duration(in.durationIndex, durationUnits(in.duration));
    r.c = compoundingPeriodsPerYear(in.compoundedIndex);
    r.f = paymentsPerYear(in.frequencyIndex);
    r.n = paymentCount(in.frequencyIndex, r.duration);
    r.rate = ratePerPeriod(in.annualRate, r.c, r.f);
    r.rawPayment = levelPayment(r.rate, amount, r.n);
    r.payment = roundedToCents(r.rawPayment);
    r.yearlyPrincipalInterest = double(r.n < r.f ? r.n : r.f) * r.payment;
    if (in.homePrice > 0)
        r.grossPayment = ((in.propertyTax + in.homeInsurance) + in.pmi) / double(r.f) + r.payment;
    r.schedule = amortize(amount, r.rate, r.payment, r.n, in.firstPayment, in.frequencyIndex);
    r.totalCost = r.schedule.totalPaid;
    r.financeCharges = r.schedule.totalPaid - amount;
    return r;
}

LoanResultTexts resultTexts(const LoanResult& r, const NumberSymbols& symbols)
{
    LoanResultTexts t;
    t.payment = NumberText::moneyText(r.payment, symbols);
    t.totalPayments = QString::number(r.n);
    t.yearlyPrincipalInterest = NumberText::moneyText(r.yearlyPrincipalInterest, symbols);
    if (r.grossPayment)
        t.grossPayment = NumberText::moneyText(*r.grossPayment, symbols);
    t.principal = NumberText::moneyText(r.financed.amount, symbols);
    t.financeCharges = NumberText::moneyText(r.financeCharges, symbols);
    t.totalCost = NumberText::moneyText(r.totalCost, symbols);
    if (r.financed.source == AmountSource::Vehicle)
        t.salesTax = NumberText::moneyText(r.financed.salesTax, symbols);
    return t;
}

}  // namespace LoanCalc
