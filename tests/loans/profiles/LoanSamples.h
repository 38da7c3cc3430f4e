/*
 * Builds fixed sample data for the loan-profile tests. profile() fills every LoanProfile field
 * with its own value, so a field written to or read from the wrong column shows up in a round
 * trip. referenceReport() fills the window texts of a LoanReportData for one fixed loan and leaves
 * schedule empty for the report test to fill. Each call builds a fresh value, so a test may change
 * what it gets without affecting other tests.
 */
#pragma once

// Sample data for the loan-profile tests.

#include "loans/profiles/LoanProfile.h"
#include "loans/profiles/LoanReportLayout.h"

namespace LoanSamples {

// A profile with a distinct value in every column.
inline LoanProfile profile()
{
    LoanProfile p;
    p.name = QStringLiteral("Sample");
    p.locked = 0;
    p.amountFinanced = 200000;
    p.interestRate = 6.125;
    p.duration = 360;
    p.durationType = 1;
    p.frequency = 3;
    p.firstPaymentDate = QStringLiteral("3/1/24");
    p.compounded = 2;
    p.vehiclePrice = 31999.99;
    p.tradeInAmt = 4500.5;
    p.carDownPayment = 1000;
    p.owedOnTrade = 250.25;
    p.salesTaxRate = 7.25;
    p.homePrice = 250000;
    p.homeDownPayment = 50000;
    p.propertyTax = 3600;
    p.homeInsurance = 1200.75;
    p.pmi = 0.1;
    return p;
}

// The window's texts for $200,000 at 6 % over 360 months, monthly,
// first payment 3/1/24; no schedule rows, both print settings on.
inline LoanReportData referenceReport()
{
    LoanReportData d;
    d.loanName = QStringLiteral("Reference loan");
    d.amountFinanced = QStringLiteral("$200,000.00");
    d.annualInterest = QStringLiteral("6.0000%");
    d.duration = QStringLiteral("360");
    d.durationUnit = QStringLiteral("Months");
    d.compounded = QStringLiteral("Monthly (APR)");
    d.frequency = QStringLiteral("Monthly");
    d.firstPaymentDate = QStringLiteral("3/1/24");
    d.paymentCaption = QStringLiteral("Monthly Payment");
    d.payment = QStringLiteral("$1,199.10");
    d.totalPayments = QStringLiteral("360");
    // Twelve monthly payments: 12 × 1199.10 = 14389.20.
    d.yearlyPrincipalInterest = QStringLiteral("$14,389.20");
    d.principal = QStringLiteral("$200,000.00");
    // Finance charges are the total cost less the principal: 431677.06 - 200000.00 = 231677.06.
    d.financeCharges = QStringLiteral("$231,677.06");
    d.totalCost = QStringLiteral("$431,677.06");
    d.grossPaymentCaption = QStringLiteral("Gross Monthly payment");
    // A fixed print time, so the report's text does not vary between runs.
    d.printedAt = QDateTime(QDate(2024, 3, 1), QTime(14, 5));
    return d;
}

}   // namespace LoanSamples
