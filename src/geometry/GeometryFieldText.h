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

}  // namespace Geometry
