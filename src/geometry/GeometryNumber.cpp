#include "geometry/GeometryNumber.h"

#include <QLocale>

#include <cmath>

namespace Geometry {

QString plainText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // The shortest text that reads back as the same double, without an
    // exponent: 1.00005 rounds as the user typed it, not as its binary
    // neighbour 1.0000499999...
    QString digits = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const bool negative = std::signbit(value);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);

    if (fraction.size() > kPlaces) {
        const bool up = fraction.at(kPlaces) >= QLatin1Char('5');
        fraction.truncate(kPlaces);
        if (up) {
            // Add one at the last kept decimal, carrying into the whole part.
            QString all = whole + fraction;
            qsizetype i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all.at(i) == QLatin1Char('9')) {
                    all[i] = QLatin1Char('0');
                } else {
                    all[i] = QChar(all.at(i).unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            whole = all.left(all.size() - kPlaces);
            fraction = all.right(kPlaces);
        }
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    const bool zero = whole.count(QLatin1Char('0')) == whole.size() && fraction.isEmpty();
    if (zero)
        return QStringLiteral("0");
    return negative ? QLatin1Char('-') + text : text;
}

}  // namespace Geometry
