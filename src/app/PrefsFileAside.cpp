#include "app/PrefsFileAside.h"

#include "platform/Clock.h"
#include "platform/DatabaseCheck.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <cerrno>
#include <cstring>

namespace PrefsFileAside {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The companions that lie beside `path`, by suffix.
QStringList companionsOf(const QString& path)
{
    QStringList found;
    for (const QString& suffix : DatabaseCheck::companionSuffixes())
        if (QFileInfo::exists(path + suffix))
            found << suffix;
    return found;
}

// Renames each pair in turn; when one fails, those done go back.
bool renameAll(const QList<QPair<QString, QString>>& moves, QString* why)
{
    for (int i = 0; i < moves.size(); ++i) {
        QFile file(moves[i].first);
        if (file.rename(moves[i].second))
            continue;
        if (why)
            *why = QStringLiteral("%1 could not be moved: %2").arg(native(moves[i].first), file.errorString());
        for (int j = i - 1; j >= 0; --j)
            QFile::rename(moves[j].second, moves[j].first);
        return false;
    }
    return true;
}

QList<QPair<QString, QString>> companionMoves(const QString& path, const QString& kept)
{
    QList<QPair<QString, QString>> moves;
    for (const QString& suffix : companionsOf(path))
        moves.append({path + suffix, kept + suffix});
    return moves;
}

// A new file `to` with the bytes of `from`, on disk before it returns true.
bool copyWhole(const QString& from, const QString& to, QString* why)
{
    QFile in(from);
    QFile out(to);
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("%1 could not be copied to %2: %3").arg(native(from), native(to), reason);
        if (out.isOpen()) {
            out.close();
            out.remove();
        }
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Unbuffered: a write the disk refuses fails here, not unseen later.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            return fail(in.errorString());
        if (out.write(chunk) != chunk.size())
            return fail(out.errorString());
        copied += chunk.size();
    }
    if (copied != in.size())
        return fail(QStringLiteral("the file changed while it was copied"));
    if (::fsync(out.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(out.errorString());
    return true;
}

}   // namespace

QString freeName(const QString& path)
{
    const QString base =
        path + QStringLiteral(".damaged-") + Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || !companionsOf(name).isEmpty(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

bool moveAll(const QString& path, const QString& kept, QString* why)
{
    // The companions first: a file that stays where it was keeps its log.
    return renameAll(companionMoves(path, kept) << qMakePair(path, kept), why);
}

bool copyFileMoveCompanions(const QString& path, const QString& kept, QString* why)
{
    if (!copyWhole(path, kept, why))
        return false;
    if (renameAll(companionMoves(path, kept), why))
        return true;
    QFile::remove(kept);
    return false;
}

QString companionsKept(const QString& kept, const QString& verb)
{
    QStringList phrases;
    for (const QString& suffix : companionsOf(kept)) {
        const QString what = suffix == QLatin1String("-wal") ? QStringLiteral("its log")
                           : suffix == QLatin1String("-shm") ? QStringLiteral("the log's index")
                                                             : QStringLiteral("its journal");
        phrases << QStringLiteral("%1 %2to %3").arg(what, phrases.isEmpty() ? verb : QString(), native(kept + suffix));
    }
    return joinedWithAnd(phrases);
}

QString joinedWithAnd(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

}   // namespace PrefsFileAside
