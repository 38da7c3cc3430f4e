#pragma once

// The loan analysis that a calculation writes on the main window's tape: a
// blue title, the profile's name, the home or the vehicle amounts that were
// given, the general inputs, the results, with blank rows between the
// groups.  Built from the texts the loan window shows; the amounts that
// decide which rows appear come from the inputs as read.

#include "loans/calc/LoanCalculation.h"

#include <QString>
#include <QVector>

namespace LoanCalc {

// The texts of the loan window's inputs, as shown.
struct LoanShownTexts {
    QString loanName;   // the selected profile's name, empty with none
    QString homePrice, homeDown, propertyTax, homeInsurance, pmi;
    QString vehiclePrice, tradeIn, vehicleDown, owedOnTrade, salesTaxRate;
    QString amountFinanced, annualRate, duration;
    QString durationUnit, compounded, frequency;   // the menus' item texts
    QString firstPayment;                          // the date field's text
    QString paymentCaption;                        // e.g. "Monthly Payment"
    QString grossPaymentCaption;                   // e.g. "Gross Monthly payment"
};

// One tape row: the text (empty for a blank row) and its colour name
// ("Blue" or empty), as the tape writer takes them.
struct TapeLine {
    QString text;
    QString colour;
    bool operator==(const TapeLine&) const = default;
};

// The rows of the block: 17 for a general loan, more with home or vehicle
// amounts, and one more where the last payment differs from the payment.
// A home price above 0 gives the home rows (the vehicle rows are then left
// out); otherwise a vehicle price other than 0 gives the vehicle rows.
QVector<TapeLine> loanTapeBlock(const LoanShownTexts& shown, const LoanInputs& values, const LoanResultTexts& results,
                                const BigNumber& salesTax);

// Text from outside (a profile's name) made safe for one tape row: line
// ends and other line or paragraph separators become blanks, and the "<"
// that opens tape markup (a colour tag "<RC", a bold switch "<B>" or
// "</B>", in any letter case) becomes the look-alike "‹", so the text
// still reads as written but neither splits the row nor changes its look.
QString tapeSafe(const QString& text);

}   // namespace LoanCalc
