#include "loans/LoanText.h"

namespace LoanText {

QString format(double value, bool percent, const NumberSymbols& symbols)
{
    return percent ? NumberText::percentText(value, symbols) : NumberText::moneyText(value, symbols);
}

double read(const QString& text, const NumberSymbols& symbols)
{
    return NumberText::toDouble(text, symbols);
}

Typed typed(const QString& text, int cursor, const NumberSymbols& symbols)
{
    // The rule maps each character on its own, so the text before the caret
    // becomes the text before the new caret.
    const int before = qBound(0, cursor, int(text.size()));
    return {NumberText::typedText(text, symbols), int(NumberText::typedText(text.left(before), symbols).size())};
}

}  // namespace LoanText
