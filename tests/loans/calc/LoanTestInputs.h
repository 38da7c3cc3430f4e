#pragma once

// Loans the loan tests start from.

#include "TestPrinting.h"
#include "loans/calc/LoanCalculation.h"
#include "loans/calc/LoanTape.h"

#include <QLocale>

#include <ostream>

// Readable failures.
inline void PrintTo(const BigNumber& n, std::ostream* os) { *os << n.toString().toStdString(); }

namespace LoanTest {

// The decimal a double stands for: the shortest text that reads back as
// the same double, so 0.1 is one tenth, not the binary value next to it.
inline BigNumber decimal(double value)
{
    return BigNumber::fromString(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// Indexes of the compounding menu.
enum Compounding { Daily = 0, MonthlyApr = 2, Annually = 5 };

// A typed amount at `rate` percent, first payment on 3/1/24.
inline LoanCalc::LoanInputs loan(double amount, double rate, double duration, int durationIndex, int frequencyIndex,
                                 int compoundedIndex = MonthlyApr)
{
    LoanCalc::LoanInputs in;
    in.amountFinanced = decimal(amount);
    in.annualRate = decimal(rate);
    in.duration = duration;
    in.durationIndex = durationIndex;
    in.frequencyIndex = frequencyIndex;
    in.compoundedIndex = compoundedIndex;
    in.firstPayment = QDate(2024, 3, 1);
    return in;
}

// The result of a loan that calculate() gives one for (throws otherwise).
inline LoanCalc::LoanResult calculated(const LoanCalc::LoanInputs& in) { return LoanCalc::calculate(in).value(); }

// A number from its decimal text, and a number as the nearest double.
inline BigNumber N(const char* text) { return BigNumber::fromString(QString::fromLatin1(text)); }
inline double D(const BigNumber& n) { return n.nearestDouble(); }

// A rate per period read from its decimal text at 256 bits, as a schedule
// takes it.
inline LoanCalc::Bounded periodRate(const char* text)
{
    const WideNumber r(N(text), 256);
    return {r, -256 + r.log2Magnitude() + 0.01};
}

// $200,000 at 6 % compounded and paid monthly over 360 months.
inline LoanCalc::LoanInputs referenceLoan() { return loan(200000, 6, 360, LoanCalc::Months, LoanCalc::Monthly); }

// The loan analysis of the reference loan (first payment 3/1/24) under the
// profile name `name`, in the default symbols.
inline QVector<LoanCalc::TapeLine> referenceTapeBlock(const QString& name)
{
    return {
        {"<B>Loan Analysis...</B>", "Blue"},
        {"<B>Loan Name: </B>" + name, ""},
        {"<B>Amount Financed: </B>$200,000.00", ""},
        {"<B>Annual Interest: </B>6.0000%", ""},
        {"<B>Duration: </B>360 Months", ""},
        {"<B>Compounded: </B>Monthly (APR)", ""},
        {"<B>Frequency: </B>Monthly", ""},
        {"<B>First Payment Date: </B>3/1/24", ""},
        {"", ""},
        {"<B>Monthly Payment: </B>$1,199.10", ""},
        {"<B>Last Payment: </B>$1,200.16", ""},
        {"<B>Total # Payments: </B>360", ""},
        {"<B>Yearly Prin + Int: </B>$14,389.20", ""},
        {"", ""},
        {"<B>Principal Amount: </B>$200,000.00", ""},
        {"<B>Finance Charges: </B>$231,677.06", ""},
        {"<B>Total Cost: </B>$431,677.06", ""},
        {"", ""},
    };
}

}   // namespace LoanTest
