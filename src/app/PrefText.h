#pragma once

// The text forms preference values take: booleans as "True"/"False", and
// numbers read from the start of stored or typed text.

#include <QString>

namespace PrefText {

QString boolText(bool value);

// The number at the start of `text` ("4.9kg" gives 4.9, "abc" gives 0):
// optional blanks and sign, ASCII digits with one "." and an exponent.
// Anything that is no finite number gives 0.
double leadingNumber(const QString& text);

}  // namespace PrefText
