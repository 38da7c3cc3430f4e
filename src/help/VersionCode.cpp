/*
 * Splits version codes by fixed position: three two-character slices give major, minor and patch,
 * the seventh character gives the stage and the last two give the prerelease number. Every slice
 * goes through leadingNumber, so a short or non-numeric slice counts as 0.
 */
#include "help/VersionCode.h"

#include <QRegularExpression>

namespace VersionCode {

namespace {
// The whole number at the start of `text` (leading blanks and a sign
// allowed); 0 when there is none.
int leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    // A match beyond int range makes toInt fail, and it then reads 0.
    const int value = m.captured(0).trimmed().toInt(&ok);
    return ok ? value : 0;
}
}   // namespace

QString versionText(const QString& code)
{
    return QStringLiteral("%1.%2.%3")
        .arg(leadingNumber(code.mid(0, 2)))
        .arg(leadingNumber(code.mid(2, 2)))
        .arg(leadingNumber(code.mid(4, 2)));
}

QString prereleaseText(const QString& code)
{
    if (code.isEmpty())
        return QString();
    QString text = versionText(code);
    const QString stage = code.mid(6, 1);
    // right(2) counts from the end, so a code longer than nine characters reads its last two
    // characters, not positions 8 and 9.
    const int number = leadingNumber(code.right(2));
    if (stage == QLatin1String("0"))
        text += QStringLiteral(" (Dev %1)").arg(number);
    else if (stage == QLatin1String("1"))
        text += QStringLiteral(" (Alpha %1)").arg(number);
    else if (stage == QLatin1String("2"))
        text += QStringLiteral(" (Beta %1)").arg(number);
    return text;
}

}   // namespace VersionCode
