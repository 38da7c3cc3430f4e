#include "app/PrefText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace PrefText {

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.capturedView(1), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

}  // namespace PrefText
