#pragma once

// Loans the loan tests start from.

#include "loans/calc/LoanCalculation.h"

namespace LoanTest {

// Indexes of the compounding menu.
enum Compounding { Daily = 0, MonthlyApr = 2 };

// A typed amount at `rate` percent, first payment on 3/1/24.
inline LoanCalc::LoanInputs loan(double amount, double rate, double duration, int durationIndex, int frequencyIndex,
                                 int compoundedIndex = MonthlyApr)
{
    LoanCalc::LoanInputs in;
    in.amountFinanced = amount;
    in.annualRate = rate;
    in.duration = duration;
    in.durationIndex = durationIndex;
    in.frequencyIndex = frequencyIndex;
    in.compoundedIndex = compoundedIndex;
    in.firstPayment = QDate(2024, 3, 1);
    return in;
}

// $200,000 at 6 % compounded and paid monthly over 360 months.
inline LoanCalc::LoanInputs referenceLoan()
{
    return loan(200000, 6, 360, LoanCalc::Months, LoanCalc::Monthly);
}

}  // namespace LoanTest
