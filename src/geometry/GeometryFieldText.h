#pragma once

// How the geometry windows keep their inputs: the number a field shows is
// stored as plain number text ("1234.5": "." as the point, no grouping), so
// that it reads back the same whatever the symbols are when the window next
// opens.  The field text itself is NumberText's (fieldText, toDouble,
// typedText).

#include "app/NumberText.h"

#include <QString>

namespace Geometry {

// The stored form of a field's text: its number as plain text ("1,234.5"
// gives "1234.5", "0" stays "0"); an empty field stores the empty text.
QString storedText(const QString& fieldText, const NumberSymbols& symbols);

// What a field shows for a stored input: its number in the symbols in force
// ("1234.5" shows as "1.234,5" with "." grouping and "," decimal); the empty
// text stays empty.
QString shownText(const QString& stored, const NumberSymbols& symbols);

// A field's or the result's text, written in the symbols `before`, written
// again in `after` as the same number: in the field's form ("1,234.5" with
// "$ , ." gives "1.234,5" with "€ . ,"); the empty text and a text of digits
// alone ("0" after Clear) stay as they are; a number too large for a double
// keeps all its digits, plain, with the new decimal symbol.
QString rewritten(const QString& text, const NumberSymbols& before, const NumberSymbols& after);

}   // namespace Geometry
