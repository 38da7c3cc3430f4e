/*
 * Applies the loan-name rule in a fixed order, so an over-long name holding a Tab reports
 * ControlCharacter, not TooLong.
 */
#include "loans/profiles/LoanProfile.h"

LoanNameCheck checkLoanName(QStringView name)
{
    if (name.isEmpty())
        return LoanNameCheck::Empty;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return LoanNameCheck::ControlCharacter;
    if (name.size() > kMaxLoanNameLength)
        return LoanNameCheck::TooLong;
    return LoanNameCheck::Acceptable;
}
