/*
 * Builds the nine-digit version code of a version and reads the update file's stable and
 * prerelease codes, then compares them with the program's own code.
 */
#include "mainwindow/update/UpdateReply.h"

#include <QRegularExpression>

namespace UpdateReply {

namespace {

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}   // namespace

QString make(int major, int minor, int bugFix, int stage, int nonRelease)
{
    return twoDigits(major) + twoDigits(minor) + twoDigits(bugFix) + QString::number(stage) + twoDigits(nonRelease);
}

std::optional<Reply> parse(const QByteArray& body)
{
    // The longest body is 21 bytes: nine digits, ",", nine digits and "\r\n".
    if (body.isEmpty() || body.size() > 21)
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^(\\d{9})(?:,(\\d{9})?)?(?:\\r\\n|\\n|\\r)?\\z"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(body));
    if (!m.hasMatch())
        return std::nullopt;
    return Reply{m.captured(1), m.captured(2)};
}

Outcome compare(const QString& ownCode, const Reply& reply)
{
    const qlonglong own = ownCode.toLongLong();
    const qlonglong stable = reply.stable.toLongLong();
    const qlonglong pre = reply.prerelease.toLongLong();   // empty reads 0
    // The own code must reach both codes: own 040200301 against prerelease 040300100 gives
    // NewerAvailable even when the stable code matches.
    return (own >= stable && own >= pre) ? Outcome::UpToDate : Outcome::NewerAvailable;
}

}   // namespace UpdateReply
