#include "app/PrefsFileAside.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrefsFileAside {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The companions that lie beside `path`, by suffix, of those `suffixes`.
QStringList companionsOf(const QString& path, const QStringList& suffixes = Database::companionSuffixes())
{
    QStringList found;
    for (const QString& suffix : suffixes)
        if (QFileInfo::exists(path + suffix))
            found << suffix;
    return found;
}

// The write-ahead log and its index.
QStringList logSuffixes() { return {QStringLiteral("-wal"), QStringLiteral("-shm")}; }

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

QList<QPair<QString, QString>> companionMoves(const QString& path, const QString& kept,
                                              const QStringList& suffixes = Database::companionSuffixes())
{
    QList<QPair<QString, QString>> moves;
    for (const QString& suffix : companionsOf(path, suffixes))
        moves.append({path + suffix, kept + suffix});
    return moves;
}

// The pieces a file is read and compared in: a settings file may be
// hundreds of megabytes, never read whole into memory.
constexpr qint64 kPiece = 1 << 20;

// Reads up to `size` bytes at `fd`'s position into `into`: as many as there
// are, or -1 with errno.
qint64 readPiece(int fd, char* into, qint64 size)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// An open file for reading, closed when it goes.
struct Reading {
    explicit Reading(const QString& path) : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Reading()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    int fd;
};

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A new file `to` with the bytes and the permissions of `from`, which takes
// that name only once it is whole on disk (SafeFile::Writer): a copy ended
// at any point leaves nothing under that name.
bool copyWhole(const QString& from, const QString& to, QString* why)
{
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("%1 could not be copied to %2: %3").arg(native(from), native(to), reason);
        return false;
    };
    const Reading in(from);
    struct stat status {};
    if (in.fd < 0 || ::fstat(in.fd, &status) != 0)
        return fail(systemReason(errno));
    SafeFile::Writer out(to, SafeFile::Writer::Target::New, int(status.st_mode & 07777));
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 copied = 0;
    for (qint64 got; (got = readPiece(in.fd, piece.data(), kPiece)) != 0; copied += got) {
        if (got < 0)
            return fail(systemReason(errno));
        if (!out.write(piece.constData(), got))
            return fail(out.errorString());
    }
    if (copied != status.st_size)
        return fail(QStringLiteral("the file changed while it was copied"));
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

// Whether the files at `a` and `b` hold the same bytes (false when either
// cannot be read).
bool sameBytes(const QString& a, const QString& b)
{
    const Reading first(a);
    const Reading second(b);
    if (first.fd < 0 || second.fd < 0)
        return false;
    QByteArray one(kPiece, Qt::Uninitialized);
    QByteArray other(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = readPiece(first.fd, one.data(), kPiece);
        if (got < 0 || readPiece(second.fd, other.data(), kPiece) != got ||
            std::memcmp(one.constData(), other.constData(), size_t(got)) != 0)
            return false;
        if (got == 0)
            return true;
    }
}

// A copy of the file at `path` as it is now, kept aside under one of its
// names (freeName) by a start that was ended before it moved the
// companions: a file of its own (not a link, nor another name of the file
// itself), nothing beside it, the same bytes.  Empty when there is none.
QString earlierCopy(const QString& path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return {};
    const QFileInfo info(path);
    const QRegularExpression keptName(
        QStringLiteral("^%1\\.damaged-\\d{8}-\\d{6}(-\\d+)?$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!keptName.match(name).hasMatch())
            continue;
        const QString candidate = folder.filePath(name);
        struct stat copy {};
        if (::lstat(QFile::encodeName(candidate).constData(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
            copy.st_size != file.st_size || (copy.st_dev == file.st_dev && copy.st_ino == file.st_ino))
            continue;
        if (companionsOf(candidate).isEmpty() && sameBytes(path, candidate))
            return candidate;
    }
    return {};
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

bool moveCompanions(const QString& path, const QString& kept, QString* why)
{
    return renameAll(companionMoves(path, kept), why);
}

bool copyFileMoveLog(const QString& path, QString* kept, QString* why)
{
    // A start ended between the copy and the moves left a whole copy: the
    // log goes beside that one, so that one state gives one copy.
    const QString earlier = earlierCopy(path);
    *kept = earlier.isEmpty() ? freeName(path) : earlier;
    if (earlier.isEmpty() && !copyWhole(path, *kept, why))
        return false;
    if (renameAll(companionMoves(path, *kept, logSuffixes()), why))
        return true;
    if (earlier.isEmpty())
        QFile::remove(*kept);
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
