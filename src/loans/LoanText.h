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
// the caret kept after the same characters.  A rate or a duration is never
// grouped, so in such a field (`rate`) every "." is the decimal symbol,
// also where "." is the grouping symbol.
struct Typed {
    QString text;
    int cursor = 0;
};
Typed typed(const QString& text, int cursor, const NumberSymbols& symbols, bool rate = false);

// What a text shows, as the loan window writes it.
enum class Form {
    Money,     // "$1,234.50"
    Percent,   // "7.2500%"
    Plain,     // a count as typed: "360", "2.5"; never grouped
};

// A field's text read with the symbols it was written in (`before`) and
// written again in `after`, so that it reads back as the same number.  The
// empty text stays empty; a plain count keeps all its digits and decimals
// ("1.99999" becomes "1,99999"); money and percent text becomes the text of
// its form, a money text the program wrote digit for digit.
QString rewritten(const QString& text, Form form, const NumberSymbols& before, const NumberSymbols& after);

// Whether `text` is exactly the text of its form in `symbols` (what the
// program itself wrote), so that a label holding other words is left alone.
bool isWritten(const QString& text, Form form, const NumberSymbols& symbols);

}   // namespace LoanText
