#include "geometry/GeometryFieldText.h"

namespace Geometry {

namespace {

// Plain number text: "." as the point, nothing else to strip.
const NumberSymbols kPlain{QStringLiteral("."), QString(), QString()};

}  // namespace

QString storedText(const QString& fieldText, const NumberSymbols& symbols)
{
    return NumberText::unformat(fieldText, symbols);
}

QString shownText(const QString& stored, const NumberSymbols& symbols)
{
    if (stored.isEmpty())
        return QString();
    return NumberText::fieldText(NumberText::toDouble(stored, kPlain), symbols);
}

}  // namespace Geometry
