#pragma once

// The loan calculation: the amount financed (typed, or worked out from the
// home or the vehicle page), the checks before anything is computed or
// saved, the rate per payment period, the payment in cents, the schedule
// and the totals.  Plain values in, plain values out; the loan window reads
// its fields into LoanInputs and shows LoanResultTexts.
//
// Every amount and rate is worked out from the decimals the fields show,
// never through a double, at a precision chosen for the loan from a bound
// on its errors, so that every figure shown is right to the cent or the
// loan is refused.  The payment is rounded half up to cents (up, where that
// would not pay the first period's interest), the balance is kept
// unrounded and the payment that clears it, or the last of the term,
// settles it.

#include "app/NumberText.h"
#include "loans/calc/AmortizationSchedule.h"
#include "loans/calc/LoanMoney.h"

#include <QDate>
#include <QString>

#include <optional>

namespace LoanCalc {

// Compounding periods per year for the compounding menu's index: daily 365,
// weekly 52, monthly 12, quarterly 4, semi-annually 2, annually 1; 0 for
// any other index.
int compoundingPeriodsPerYear(int compoundedIndex);
// Payments per year for the frequency menu's index: 52, 26, 24, 12; 0 for
// any other index.
int paymentsPerYear(int frequencyIndex);

// Indexes of the duration menu.
enum DurationIndex { Months = 0, Years = 1 };

struct Duration {
    double months = 0;
    double years = 0;
};
// The duration in both units from the duration field's value as typed
// (2.5 years is 30 months): months d and years d / 12, or years d and
// months d * 12; both 0 for any other index or a value that is not a
// number.
Duration duration(int durationIndex, double value);

// The duration field's text for a stored duration: as typed, with the
// decimal symbol and no grouping (360, 2.5 or "2,5" where "," is the
// decimal symbol).  Not a finite number gives "0"; a whole number beyond
// 64 bits is held at 9e18.
QString durationText(double value, const NumberSymbols& symbols);

// The number of payments: 52, 26 or 24 times the years for weekly,
// bi-weekly and semi-monthly payments, the months for monthly payments,
// truncated toward zero after the product (1 month weekly gives 4, 2.5
// years monthly 30, half a year weekly 26).  0 for any other index.  A
// count beyond kMaxPayments + 1 either way is held there, since it is
// refused in any case.
qint64 paymentCount(int frequencyIndex, const Duration& duration);

// The fields' values, each read from its text (fieldValue()).
struct LoanInputs {
    BigNumber amountFinanced;   // the typed amount
    BigNumber annualRate;       // percent: 6.5 is 6.5 %
    double duration = 0;        // the duration field's value as typed: 2.5 (years)
    int durationIndex = Months;
    int frequencyIndex = Monthly;
    int compoundedIndex = 2;   // monthly (APR)
    QDate firstPayment;
    BigNumber vehiclePrice;
    BigNumber tradeIn;
    BigNumber salesTaxRate;   // percent
    BigNumber owedOnTrade;
    BigNumber vehicleDown;
    BigNumber homePrice;
    BigNumber homeDown;
    BigNumber propertyTax;   // yearly amounts
    BigNumber homeInsurance;
    BigNumber pmi;

    bool operator==(const LoanInputs&) const = default;
};

// Where the amount financed comes from.
enum class AmountSource { Typed, Home, Vehicle };

struct AmountFinanced {
    AmountSource source = AmountSource::Typed;
    // Home and vehicle: the amount in cents, as its money text shows it,
    // which the amount field is rewritten to.  Typed: the typed amount.
    BigNumber amount;
    // Vehicle: the sales tax on the price less the trade-in, in cents as
    // shown; otherwise 0.
    BigNumber salesTax;
};

// A home price above 0 wins: price less the home down payment.  Otherwise a
// vehicle price above 0: price less trade-in, plus the sales tax on that,
// plus the amount owed on the trade, less the down payment; the tax is
// rounded to cents before it is added, so that the amounts the vehicle page
// shows add up to the amount financed.  Otherwise the typed amount.  Exact
// but for the rounding to cents, half up.
AmountFinanced amountFinanced(const LoanInputs& inputs);

// Whether a worked-out amount (home or vehicle page) can be shown in the
// amount field: the amount and the sales tax are within
// withinLargestAmount().  A typed amount always can (it is what was typed).
bool amountShowable(const AmountFinanced& amount);

// Why a calculation does not go ahead, checked in this order: an amount of
// 0, a rate of 0, a duration of 0 (or no number), a duration that does not
// give 1 to kMaxPayments payments.  The focus goes to the field concerned;
// a missing amount or duration is refused without a word, the rate and the
// duration's range with their notices.
enum class Refusal { None, Amount, Rate, Duration, DurationRange };
Refusal refusal(const BigNumber& amountFinanced, const LoanInputs& inputs);

// The notice for Refusal::Rate: the payment divides by the rate, so a loan
// at 0 % has no payment to show.
QString rateNoticeTitle();
QString rateNoticeText();

// The notice for Refusal::DurationRange, its numbers in `symbols`.
QString durationNoticeTitle();
QString durationNoticeText(const NumberSymbols& symbols);

// The notice for a field whose number is too large to calculate with (or to
// keep in a profile): beyond a double.  `field` is the field's caption.
QString tooLargeNoticeTitle();
QString tooLargeNoticeText(const QString& field);

// The rate per payment period equivalent to the annual rate compounded c
// times a year, as a fraction: (1 + rate / 100 / c) ^ (c / f) - 1, worked
// out at `bits` of precision with a bound on its error.  Throws
// BigNumberError where that has no value (c or f 0, a fractional power of
// a number at or below 0).
Bounded ratePerPeriod(const BigNumber& annualRatePercent, int c, int f, long bits);
// The level payment that repays `amount` in n payments at rate r per
// period: r * amount / (1 - (1 + r) ^ -n), at r's precision, with a bound
// on its error.  Throws BigNumberError where that has no value.
Bounded levelPayment(const Bounded& r, const BigNumber& amount, qint64 n);
// The payment shown for the exact level payment `raw` of a loan of
// `amount`: rounded half up to cents, or, where that would not pay more
// than `firstInterest` (the first period's interest), the next cent above
// that interest, so that every payment repays some of the loan.  A
// negative loan is its mirror image.  Nothing when raw's error bound holds
// a half cent (centsWithin()): more precision is needed to round it.
std::optional<BigNumber> shownPayment(const Bounded& raw, const Bounded& firstInterest, const BigNumber& amount);

struct LoanResult {
    AmountFinanced financed;
    int c = 0;
    int f = 0;
    qint64 n = 0;              // the payments the term allows
    qint64 paymentsMade = 0;   // the payments the schedule makes: n, or fewer when repaid early
    Duration duration;
    BigNumber rate;   // per payment period
    BigNumber rawPayment;
    BigNumber payment;       // in cents, as shown
    BigNumber lastPayment;   // the settling payment, in cents as shown
    BigNumber yearlyPrincipalInterest;
    std::optional<BigNumber> grossPayment;   // with a home price above 0
    Schedule schedule;
    // In cents as shown, from the same rounded figures, so that the amount
    // financed and the finance charges make the total cost to the cent.
    BigNumber totalCost;        // payment x (payments made - 1) + last payment
    BigNumber financeCharges;   // the total cost less the amount financed
};

// The whole calculation for inputs that passed refusal().  The amount
// financed is amountFinanced(inputs).amount.  Nothing when the loan has no
// result to show: a figure that is no number (a rate whose power has no
// value, a division by zero), one beyond withinLargestAmount(), the
// payment, a total or any amount of the schedule, or one whose error bound
// could not be brought far enough below a cent.
std::optional<LoanResult> calculate(const LoanInputs& inputs);

// The notice for a loan that calculate() gives no result for.
QString resultNoticeTitle();
QString resultNoticeText();

// The texts of the result labels.
struct LoanResultTexts {
    QString payment;
    // The last payment where it differs from the payment by more than a
    // cent, else empty.
    QString lastPayment;
    QString totalPayments;   // the payments made, no grouping
    QString yearlyPrincipalInterest;
    QString grossPayment;   // empty without a home price
    QString principal;
    QString financeCharges;
    QString totalCost;
    QString salesTax;   // empty unless the vehicle page gave the amount
};
LoanResultTexts resultTexts(const LoanResult& result, const NumberSymbols& symbols);

// The caption of the last payment's line on the tape and in the printed
// report, and the window's status line with the last payment's text
// ("Last Payment: $1,200.16"); empty for an empty text.
QString lastPaymentCaption();
QString lastPaymentStatus(const QString& lastPayment);

}   // namespace LoanCalc
