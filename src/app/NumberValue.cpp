/*
 * Reads calculator values from text and writes them in a base. `read` strips the user's symbols
 * through NumberText; outside base 10 it keeps only the whole part, or takes the scientific path.
 * `text` writes "." as the point and floors first outside base 10.
 */
#include "app/NumberValue.h"

namespace NumberValue {

BigNumber read(const QString& text, const NumberSymbols& symbols, int base)
{
    if (base != 10 && text.contains(QLatin1String("*10^"))) {
        // The point becomes "." so the mantissa's point survives `unformat`. A "." grouping is
        // dropped so that it would not delete that point.
        const NumberSymbols scientific{QStringLiteral("."),
                                       symbols.grouping == QLatin1String(".") ? QString() : symbols.grouping,
                                       symbols.currency};
        QString s = text;
        // When the decimal symbol equals the grouping symbol, replacing it would turn group marks
        // into points, so it is left alone.
        if (!symbols.decimal.isEmpty() && symbols.decimal != symbols.grouping)
            s.replace(symbols.decimal, QStringLiteral("."), Qt::CaseInsensitive);
        return BigNumber::fromString(NumberText::unformat(s, scientific), base).floor();
    }
    QString s = NumberText::unformat(text, symbols);
    if (base != 10) {
        // Outside base 10 everything from the point on is cut before parsing.
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        if (point >= 0)
            s.truncate(point);
    }
    return BigNumber::fromString(s, base);
}

QString text(const BigNumber& value, int base, int resolution)
{
    if (base == 10)
        return value.toString(10, false, resolution, -1, true, QStringLiteral("."));
    return value.floor().toString(base, false, resolution, -1, true, QStringLiteral("."));
}

}   // namespace NumberValue
