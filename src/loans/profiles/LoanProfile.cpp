#include "loans/profiles/LoanProfile.h"

LoanNameCheck checkLoanName(const QString& name)
{
    if (name.isEmpty())
        return LoanNameCheck::Empty;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return LoanNameCheck::ControlCharacter;
    return LoanNameCheck::Acceptable;
}
