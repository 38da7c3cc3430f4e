/*
 * Converts geometry field text between the form shown in the current number symbols and a stored
 * plain form. A number too large for a double passes through as digit text instead of being read
 * into a double.
 */
#include "geometry/GeometryFieldText.h"

namespace Geometry {

namespace {

// Plain number text: "." as the point, nothing else to strip.
const NumberSymbols kPlain{QStringLiteral("."), QString(), QString()};

bool digitsOnly(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}   // namespace

QString storedText(const QString& fieldText, const NumberSymbols& symbols)
{
    return NumberText::unformat(fieldText, symbols);
}

QString shownText(const QString& stored, const NumberSymbols& symbols)
{
    if (stored.isEmpty())
        return QString();
    // A stored number beyond a double is rewritten as text, so that its digits survive and are not
    // rounded into a double.
    if (NumberText::isTooLarge(stored, kPlain))
        return rewritten(stored, kPlain, symbols);
    return NumberText::fieldText(NumberText::toDouble(stored, kPlain), symbols);
}

QString rewritten(const QString& text, const NumberSymbols& before, const NumberSymbols& after)
{
    // Text of digits alone has no grouping or decimal symbol to change, so it needs no parsing.
    if (digitsOnly(text))
        return text;
    if (NumberText::isTooLarge(text, before)) {
        QString plain = NumberText::leadingNumber(text, before);
        if (!after.decimal.isEmpty())
            plain.replace(QLatin1Char('.'), after.decimal);
        return plain;
    }
    return NumberText::fieldText(NumberText::toDouble(text, before), after);
}

}   // namespace Geometry
