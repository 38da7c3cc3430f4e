#pragma once

// The loan window's number text: money text ("$1,234,567.89", "$.00",
// "$-1,234.50") for amounts and percent text ("7.2500%") for rates, read
// back by one reader whatever wrote the text, in the symbols passed in.  A
// text read back gives the value as shown: rounded to cents or to four
// places.  Numbers are read from their decimal digits into the calculator's
// own number type, never through a double.

#include "app/NumberText.h"
#include "platform/BigNumber.h"

#include <QList>
#include <QString>

namespace LoanText {

// Percent text when `percent`, money text otherwise.
QString format(const BigNumber& value, bool percent, const NumberSymbols& symbols);
// The same for a value kept as a double (a stored profile); a value that is
// no finite number writes as 0.
QString format(double value, bool percent, const NumberSymbols& symbols);
// The number a money, percent or typed text stands for, every digit of it;
// 0 for no number.
BigNumber read(const QString& text, const NumberSymbols& symbols);
// Whether the number a text begins with is beyond a double, the most a
// stored profile holds: such a text is kept as typed and not calculated.
bool isTooLarge(const QString& text, const NumberSymbols& symbols);

// Whether the number a text begins with holds the decimal symbol twice, so
// that it reads as two different numbers ("1,234,56" where "," is the
// decimal symbol: 1.234 or 123456?).  Such a text is kept as typed and
// not calculated, rather than read as the shorter number.
bool readsTwoWays(const QString& text, const NumberSymbols& symbols);

// The notice of Calculate for such a text in the field captioned
// `field`, naming the decimal symbol of `symbols`.
QString twoWaysNoticeTitle();
QString twoWaysNoticeText(const QString& field, const NumberSymbols& symbols);

// A field's text after the user typed or pasted into it.  What the user
// typed is what lies between the text before the edit and the text after
// it, ending at the caret; in it every "." becomes the decimal symbol,
// whatever the grouping symbol is, so that a typed "." is always the point
// (unless the typed or pasted text already holds the decimal symbol: then
// it is a number written in the user's symbols and stays as it is).
// The rest of the text (what the program wrote, in the user's symbols)
// stays as it is.  The caret stays after the same characters.
//
// When the user then types the decimal symbol itself, the "." typed before
// it in the same number were grouping marks: they become "." again, so
// that 1.234,56 typed where "," is the decimal symbol reads 1234.56.
// `typedPoints` are the places of the decimal symbols in `before` that
// were typed as "." (as the last edit's result gave them); the result
// gives those of its text.
struct Typed {
    QString text;
    int cursor = 0;
    QList<qsizetype> typedPoints;
};
Typed typed(const QString& before, const QString& after, int cursor, const NumberSymbols& symbols,
            const QList<qsizetype>& typedPoints = {});

// What a text shows, as the loan window writes it.
enum class Form {
    Money,     // "$1,234.50"
    Percent,   // "7.2500%"
    Plain,     // a count as typed: "360", "2.5"; never grouped
};

// A field's text read with the symbols it was written in (`before`) and
// written again in `after`, so that it reads back as the same number.  The
// empty text stays empty; a plain count keeps all its digits and decimals
// ("1.99999" becomes "1,99999"), and so does a number beyond a double,
// which a field keeps as typed; money and percent text becomes the text of
// its form.
QString rewritten(const QString& text, Form form, const NumberSymbols& before, const NumberSymbols& after);

// Whether `text` is exactly the money or percent text (`form`) in `symbols`
// of the number it stands for, as the program writes it, so that a label
// holding other words is left alone.  Plain text is never taken for it.
bool isWritten(const QString& text, Form form, const NumberSymbols& symbols);

}   // namespace LoanText
