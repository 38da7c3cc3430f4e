#pragma once

// The text forms preference values take: booleans as "True"/"False", and
// numbers read from the start of stored or typed text.

#include <QString>

#include <optional>

namespace PrefText {

QString boolText(bool value);

// A double as plain number text: "." as the point, no grouping, no exponent,
// the fewest digits that read back as the same double (6.875 gives "6.875").
QString numberText(double value);

// The number at the start of `text` ("4.9kg" gives 4.9, "abc" gives 0):
// optional blanks and sign, ASCII digits with one "." and an exponent.
// Anything that is no finite number gives 0.
double leadingNumber(const QString& text);

// A stored number checked where it is read: the whole text (blanks around
// it aside) is one finite number in the form above, within [min, max];
// anything else, damaged text included, is no value.
std::optional<double> numberInRange(const QString& text, double min, double max);

}   // namespace PrefText
