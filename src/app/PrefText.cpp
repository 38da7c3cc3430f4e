/*
 * Writes preference values as text and reads numbers back from it. Both readers share the
 * `kNumber` pattern, which captures a sign, digits, optional point and exponent. They parse the
 * capture with the C locale. `leadingNumber` accepts any text after the number; `numberInRange`
 * wants the whole text and a range.
 */
#include "app/PrefText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace PrefText {

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString numberText(double value)
{
    // -0.0 compares equal to 0, so it also writes "0".
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

namespace {
// The pattern matches "5", "5.", ".5" and "1e3", but not a lone "." or an exponent with no digits
// before it.
const QString kNumber = QStringLiteral("([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)");
}   // namespace

double leadingNumber(const QString& text)
{
    // Static, so the expression is compiled once and shared by every call.
    static const QRegularExpression number(QStringLiteral("^\\s*") + kNumber);
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.capturedView(1), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

std::optional<double> numberInRange(const QString& text, double min, double max)
{
    // Anchored at both ends, so "4.9kg" fails here while `leadingNumber` reads 4.9 from it.
    static const QRegularExpression whole(QStringLiteral("^\\s*") + kNumber + QStringLiteral("\\s*$"));
    // A stored number is short; a long text is damage, not worth matching.
    if (text.size() > 64)
        return std::nullopt;
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.capturedView(1), &ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
        return std::nullopt;
    return v;
}

}   // namespace PrefText
