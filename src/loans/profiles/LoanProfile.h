#pragma once

// One stored loan profile: every column of a Loans row but its ID.  Columns
// that hold no value (a profile just added holds only its name and lock
// flag) read as 0 or the empty text.

#include <QString>

struct LoanProfile {
    QString name;                 // LoanName
    qint64 locked = 0;            // Locked: 0 unlocked, anything else locked
    double amountFinanced = 0;    // AmountFinanced
    double interestRate = 0;      // InterestRate, percent a year
    double duration = 0;          // Duration, in the unit of durationType, as typed (2.5)
    qint64 durationType = 0;      // index in the Duration menu
    qint64 frequency = 0;         // index in the Frequency menu
    QString firstPaymentDate;     // FirstPaymentDate: "m/d/yyyy" (LoanDate.h); older profiles "m/d/yy"
    qint64 compounded = 0;        // index in the Compounded menu
    double vehiclePrice = 0;      // VehiclePrice
    double tradeInAmt = 0;        // TradeInAmt
    double carDownPayment = 0;    // CarDownPayment
    double owedOnTrade = 0;       // OwedOnTrade
    double salesTaxRate = 0;      // SalesTaxRate, percent
    double homePrice = 0;         // HomePrice
    double homeDownPayment = 0;   // HomeDownPayment
    double propertyTax = 0;       // PropertyTax, a year
    double homeInsurance = 0;     // HomeInsurance, a year
    double pmi = 0;               // PMI, a year

    bool isLocked() const { return locked != 0; }

    // The menu items the window selects.  A stored code outside its menu
    // (a hand-made import file can hold Frequency 7 or Compounded -1)
    // selects item 0.
    static constexpr int kDurationTypes = 2;   // Months, Years
    static constexpr int kFrequencies = 4;     // Weekly, Bi-weekly, Semi-Monthly, Monthly
    static constexpr int kCompoundings = 6;    // Daily, Weekly, Monthly (APR), Quarterly, Semi-Annually, Annually (APY)
    int durationTypeItem() const { return menuItem(durationType, kDurationTypes); }
    int frequencyItem() const { return menuItem(frequency, kFrequencies); }
    int compoundedItem() const { return menuItem(compounded, kCompoundings); }

    static int menuItem(qint64 code, int items) { return code >= 0 && code < items ? int(code) : 0; }

    bool operator==(const LoanProfile&) const = default;
};

// Why a name for a profile is refused, if it is: the one rule of the add
// and rename dialogs and of the CSV import.  Control characters (Tab, line
// ends, NUL and the rest of Unicode's Cc class) are refused so that a name
// always stays one field on one line wherever it is written; the length is
// that of the dialogs' name field.
constexpr int kMaxLoanNameLength = 32767;
enum class LoanNameCheck { Acceptable, Empty, ControlCharacter, TooLong };
LoanNameCheck checkLoanName(QStringView name);
