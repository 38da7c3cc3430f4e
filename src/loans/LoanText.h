#pragma once

// The loan window's number text: money text ("$1,234,567.89", "$.00",
// "$-1,234.50") for amounts and percent text ("7.2500%") for rates, read
// back by one reader whatever wrote the text, in the symbols passed in.  A
// text read back gives the value as shown: rounded to cents or to four
// places.

#include "app/NumberText.h"

#include <QString>

namespace LoanText {

// Percent text when `percent`, money text otherwise.
QString format(double value, bool percent, const NumberSymbols& symbols);
// The number a money, percent or typed text stands for; 0 for no number.
double read(const QString& text, const NumberSymbols& symbols);

// A field's text after the user typed into it (NumberText::typedText), with
// the caret kept after the same characters.
struct Typed {
    QString text;
    int cursor = 0;
};
Typed typed(const QString& text, int cursor, const NumberSymbols& symbols);

}  // namespace LoanText
