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

namespace {

// Where a bound is worked out from a linear estimate, the estimate holds
// only while the error is far below the value's own size.
constexpr double kLinearLimit = -20;

// log2(|a| + error of a) and similar sums, on the magnitudes of wide numbers.
double magnitude(const WideNumber& v) { return v.log2Magnitude(); }

// The error of a product of two bounded values, rounded: |a| da + |b| db +
// da db, and the rounding of the result.
double productError(const Bounded& a, const Bounded& b, const WideNumber& result)
{
    const double cross = log2Sum(magnitude(a.value) + b.log2Error, magnitude(b.value) + a.log2Error);
    const double both = a.log2Error + b.log2Error;
    return log2Sum(log2Sum(cross, both) + 0.01, -double(result.precision()) + magnitude(result) + 0.01);
}

// A decimal read at `bits`: within one rounding.
Bounded readDecimal(const BigNumber& value, long bits)
{
    WideNumber v(value, bits);
    const double error = -double(bits) + magnitude(v) + 0.01;
    return {std::move(v), error};
}

}   // namespace

Bounded ratePerPeriod(const BigNumber& annualRatePercent, int c, int f, long bits)
{
    if (c <= 0 || f <= 0)
        throw BigNumberError(std::string("rate per period: no compounding or no payment frequency"));
    const double unit = -double(bits);
    // The annual rate read and divided by 100 c: two roundings.
    const WideNumber x = WideNumber(annualRatePercent, bits) / WideNumber(std::int64_t(100) * c, bits);
    const double xError = unit + magnitude(x) + 1.01;
    // Compounded as often as paid, the power is 1: the rate itself, without
    // the digits that adding and taking away 1 would cost.
    if (c == f)
        return {x, xError};
    // e^((c / f) ln(1 + x)) - 1, each step correctly rounded.
    const WideNumber onePlusX = x + WideNumber(std::int64_t(1), bits);
    if (onePlusX.sign() <= 0)
        throw BigNumberError(std::string("rate per period: a fractional power of a number at or below 0"));
    const double relX = xError - magnitude(onePlusX);   // relative to 1 + x
    if (relX > kLinearLimit)
        return {x, HUGE_VAL};
    const WideNumber logarithm = x.log1p();
    const double logError = log2Sum(relX + 0.01, unit + magnitude(logarithm) + 0.01);
    const WideNumber y = WideNumber(std::int64_t(c), bits) / WideNumber(std::int64_t(f), bits);
    const WideNumber z = y * logarithm;
    const double zError = log2Sum(magnitude(y) + logError + 0.01, unit + magnitude(z) + 1.01);
    if (zError > kLinearLimit)
        return {x, HUGE_VAL};
    WideNumber r = z.expm1();
    // The slope of e^z - 1 is 1 + r.
    const double onePlusR = magnitude(r + WideNumber(std::int64_t(1), bits));
    const double error = log2Sum(onePlusR + zError + 0.01, unit + magnitude(r) + 0.01);
    return {std::move(r), error};
}

Bounded levelPayment(const Bounded& r, const BigNumber& amount, qint64 n)
{
    const long bits = r.value.precision();
    const double unit = -double(bits);
    const WideNumber one(std::int64_t(1), bits);
    // 1 - (1 + r)^-n as -(e^(-n ln(1 + r)) - 1), which loses no digits to
    // the subtraction however small r is.
    const double relR = r.log2Error - magnitude(r.value + one);
    if (relR > kLinearLimit)
        return {r.value, HUGE_VAL};
    const WideNumber logarithm = r.value.log1p();
    const double logError = log2Sum(relR + 0.01, unit + magnitude(logarithm) + 0.01);
    const WideNumber w = logarithm * WideNumber(std::int64_t(n), bits);
    const double wError = log2Sum(std::log2(double(n)) + logError, unit + magnitude(w)) + 0.01;
    const WideNumber divisor = -(-w).expm1();
    // Its error relative to itself: the error of w times at most 1 + 1 / |w|.
    const double relDivisor = log2Sum(wError + log2Sum(0, -magnitude(w)) + 0.01 - magnitude(divisor), unit + 0.01);
    if (wError > kLinearLimit || relDivisor > kLinearLimit)
        return {r.value, HUGE_VAL};
    const Bounded a = readDecimal(amount, bits);
    const WideNumber numerator = r.value * a.value;
    const double relNumerator = productError(r, a, numerator) - magnitude(numerator);
    WideNumber raw = numerator / divisor;
    const double error = magnitude(raw) + log2Sum(log2Sum(relNumerator, relDivisor) + 0.01, unit + 0.01);
    return {std::move(raw), error};
}

std::optional<BigNumber> shownPayment(const Bounded& raw, const Bounded& firstInterest, const BigNumber& amount)
{
    const std::optional<BigNumber> rounded = centsWithin(raw.value, raw.log2Error);
    if (!rounded)
        return std::nullopt;
    const BigNumber& halfUp = *rounded;
    const long bits = raw.value.precision();
    const WideNumber side(std::int64_t(amount.isNegative() ? -1 : 1), bits);
    // A loan of a negative amount mirrors one of a positive amount.
    const WideNumber interest = firstInterest.value * side;
    const double tolerance = log2Sum(firstInterest.log2Error, -double(bits) + magnitude(interest)) + 1;
    auto above = [&](const WideNumber& payment) {
        const WideNumber excess = payment - interest;
        return excess.sign() > 0 && magnitude(excess) > tolerance;
    };
    if (above(WideNumber(halfUp, bits) * side))
        return halfUp;
    const WideNumber hundred(std::int64_t(100), bits);
    WideNumber cents = (interest * hundred).floor() + WideNumber(std::int64_t(1), bits);
    if (!above(cents / hundred))
        cents += WideNumber(std::int64_t(1), bits);
    const BigNumber next = roundedToCents(cents.toBigNumber() / BigNumber(100));
    return amount.isNegative() ? -next : next;
}

namespace {

// The error every figure must stay within before it is rounded to cents:
// far below the digits that rounding to cents looks at.  A figure whose
// bound still holds a half cent is worked out again within
// kLog2HalfCentTolerance, where it is taken for the half cent.
constexpr double kErrorLimit = -140;
// The widest precision tried; beyond it a loan is refused.
constexpr long kMostBits = 1L << 17;

long widened(long bits, double log2Error, double limit)
{
    const double more = std::isfinite(log2Error) ? std::ceil(log2Error - limit) + 64 : double(bits);
    return std::max(bits + static_cast<long>(std::min(more, double(kMostBits))), bits * 3 / 2);
}

// True when every figure the loan shows is within the largest amount.
bool withinRange(const LoanResult& r)
{
    for (const BigNumber* v : {&r.rawPayment, &r.payment, &r.lastPayment, &r.yearlyPrincipalInterest, &r.financeCharges,
                               &r.totalCost, &r.schedule.totalInterest})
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

// The rate, the payment and the schedule, at a precision that keeps every
// error below the limit and settles every rounding to cents: false when no
// precision up to kMostBits does.
bool amortized(LoanResult& r, const LoanInputs& in)
{
    const BigNumber& amount = r.financed.amount;
    long bits =
        256 + std::max(0L, static_cast<long>(std::ceil(
                               amount.abs().nearestDouble() > 1 ? std::log2(amount.abs().nearestDouble()) : 0)));
    double limit = kErrorLimit;
    // A figure too close to a half cent for its bound: narrower bounds.
    auto closerToHalfCents = [&] {
        if (limit <= kLog2HalfCentTolerance)
            return false;
        limit = kLog2HalfCentTolerance;
        return true;
    };
    while (bits <= kMostBits) {
        const Bounded rate = ratePerPeriod(in.annualRate, r.c, r.f, bits);
        const Bounded raw = levelPayment(rate, amount, r.n);
        const Bounded owed = readDecimal(amount, bits);
        WideNumber interest = rate.value * owed.value;
        const double interestError = productError(rate, owed, interest);
        const Bounded firstInterest{std::move(interest), interestError};
        const double worst = std::max({rate.log2Error, raw.log2Error, firstInterest.log2Error});
        if (worst > limit) {
            bits = widened(bits, worst, limit);
            continue;
        }
        r.rate = rate.value.toBigNumber();
        r.rawPayment = raw.value.toBigNumber();
        if (!withinLargestAmount(r.rawPayment))
            return false;
        const std::optional<BigNumber> payment = shownPayment(raw, firstInterest, amount);
        if (!payment) {
            if (!closerToHalfCents())
                return false;
            continue;
        }
        r.payment = *payment;
        // An error in the balance grows by (1 + r) a payment until the
        // loan is repaid, which is when the payment's excess over the first
        // interest, grown alike, has repaid the amount: by about the
        // interest over that excess, times (1 + r) for the last payment.
        const WideNumber excess = WideNumber(r.payment, bits) - firstInterest.value;
        const double growth = log2Sum(0, magnitude(firstInterest.value) - magnitude(excess)) +
                              log2Sum(0, magnitude(rate.value)) + std::log2(double(r.n));
        const double largest = std::max({0.0, magnitude(owed.value), std::log2(r.payment.abs().nearestDouble())});
        const long needed = static_cast<long>(std::ceil(largest + growth - limit)) + 32;
        if (bits < needed) {
            bits = needed;
            continue;
        }
        r.schedule = amortize(amount, rate, r.payment, r.n, in.firstPayment, in.frequencyIndex, limit);
        if (r.schedule.log2Error > limit) {
            bits = widened(bits, r.schedule.log2Error, limit);
            continue;
        }
        if (r.schedule.undecided) {
            if (!closerToHalfCents())
                return false;
            continue;
        }
        return !r.schedule.payments.empty();
    }
    return false;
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
        if (!withinLargestAmount(amount) || r.n < 1 || r.n > kMaxPayments)
            return std::nullopt;
        if (!amortized(r, in))
            return std::nullopt;
        r.paymentsMade = qint64(r.schedule.payments.size());
        r.lastPayment = roundedToCents(r.schedule.payments.back().payment);
        r.yearlyPrincipalInterest = BigNumber(std::int64_t(std::min<qint64>(r.paymentsMade, r.f))) * r.payment;
        if (in.homePrice > 0)
            r.grossPayment = ((in.propertyTax + in.homeInsurance) + in.pmi) / BigNumber(r.f) + r.payment;
        r.totalCost = roundedToCents(r.payment * BigNumber(std::int64_t(r.paymentsMade - 1)) + r.lastPayment);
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
    static const BigNumber kCent = BigNumber::fromString(QStringLiteral("0.01"));
    if (roundedToCents((r.lastPayment - r.payment).abs()) > kCent)
        t.lastPayment = moneyText(r.lastPayment, symbols);
    t.totalPayments = QString::number(r.paymentsMade);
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

QString lastPaymentCaption() { return QStringLiteral("Last Payment"); }

QString lastPaymentStatus(const QString& lastPayment)
{
    return lastPayment.isEmpty() ? QString() : lastPaymentCaption() + QStringLiteral(": ") + lastPayment;
}

}   // namespace LoanCalc
