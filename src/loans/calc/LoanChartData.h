#pragma once

// What the loan's two charts show, as plain values: the shares of the
// payment-breakdown pie and the amortization lines with their category
// axis, and the texts of their labels and of the line chart's point readout.

#include "loans/calc/LoanCalculation.h"

#include <QString>

#include <array>
#include <vector>

namespace LoanCalc {

// Pie slice colours by position (0xRRGGBB): principal blue, interest amber,
// then grey, green and red for the home costs that are present.
constexpr std::array<unsigned, 5> kPieColours{0x0885C2, 0xFBB132, 0x555555, 0x1C8B3C, 0xED334E};

struct PieShare {
    QString title;
    double share = 0;   // of the total, 0 when that is not a finite number
    unsigned colour = 0;
};

// Principal and interest, then property tax, home insurance and PMI over
// the payments made, each only when above 0, as shares of their sum.  The
// home amounts are yearly; each payment carries its share of a year, as the
// gross payment does, so a loan repaid early carries them only as far as
// its last payment.
std::vector<PieShare> pieBreakdown(const BigNumber& amountFinanced, const BigNumber& financeCharges,
                                   qint64 paymentsMade, int paymentsPerYear, const BigNumber& propertyTax,
                                   const BigNumber& homeInsurance, const BigNumber& pmi);

// The breakdown as one debug-log line: the header, ", ", the values
// ("Payment Breakdown,Principal,Interest, value,0.66…,0.33…").
QString pieLogLine(const std::vector<PieShare>& shares);

// A share as a slice label: percent with one decimal and no digit required
// before the point ("66.7%", ".5%").  Not a finite number gives "".
QString pieLabel(double share);

// Line colours (0xRRGGBB): cumulative principal, cumulative interest,
// balance.
constexpr std::array<unsigned, 3> kLineColours{0x0885C2, 0xFBB132, 0x00CD7A};

// Per payment, in thousands: the principal and the interest paid so far
// and the balance owed after it.
struct LineChartData {
    std::vector<double> principal;
    std::vector<double> interest;
    std::vector<double> balance;
};
LineChartData lineChartData(const Schedule& schedule);

// The payment-number axis: a major division every payment of a month for
// loans under two years, every payment of a year otherwise (never 0 or not
// a finite number: then 1); labels at the first and the last payment.
struct LineAxis {
    float majorUnit = 1;
    qint64 labelInterval = 0;   // 0: only the first payment is labelled
};
LineAxis lineAxis(qint64 paymentCount, const Duration& duration);

// The status line for the point under the mouse: "Payment #1 - Principal:
// $1,500.00" for index 0 and a value of 1.5 (thousands).  The value is the
// chart's single-precision one; the amount always has "$", "," and ".".
QString lineStatusText(qint64 index, const QString& seriesTitle, float value);

// The status line while no point is under the mouse.
QString lineChartHint();

}   // namespace LoanCalc
