#include "platform/InstanceClaim.h"

#include "platform/ProcFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kTokenSize = 32;

bool isToken(const QByteArray& text)
{
    return text.size() == kTokenSize && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The lock file, open for reading and writing, while it is a plain file of
// this user's with no other link; one that others may open is made private
// first.  -1 otherwise (none there and `create` not given, a link, a file
// of another account's, a folder that refuses a new file).  Not handed on
// to programs started from here (a browser opening a link), which would
// hold the claim after Abacor quits.
int openLockFile(const QString& path, bool create)
{
    const int file = ::open(QFile::encodeName(path).constData(),
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0), 0600);
    if (file < 0)
        return -1;
    struct stat status {};
    const bool own = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                     status.st_nlink == 1 && ((status.st_mode & 077) == 0 || ::fchmod(file, 0600) == 0);
    if (own)
        return file;
    ::close(file);
    return -1;
}

// Whether a claim on `path` can be made without making anything that is
// not there: the file exists (links followed), or nothing at all is at
// that name and its folder exists.  Not a link that leads nowhere (a loop,
// a target that is missing), nor a path through a folder that is missing
// or may not be searched.
bool reachable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0)
        return true;
    if (errno != ENOENT || ::lstat(name.constData(), &status) == 0)
        return false;
    return ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

// flock without waiting: 0, or -1 with errno (EWOULDBLOCK: held by another).
int lockNow(int file, int how)
{
    int locked = -1;
    do
        locked = ::flock(file, how | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked;
}

// The folder, opened read-only (flock asks for no more); -1 when it cannot be.
int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}   // namespace

InstanceClaim::InstanceClaim(const QString& prefsPath) : mPrefsPath(prefsPath) {}

InstanceClaim::~InstanceClaim() { letGo(); }

void InstanceClaim::letGo()
{
    for (int* file : {&mFolder, &mFile}) {
        if (*file >= 0)
            ::close(*file);
        *file = -1;
    }
    mOnLockFile = false;
}

InstanceClaim::Lock InstanceClaim::take()
{
    if (mFile >= 0)
        return Lock::Taken;
    if (!reachable(mPrefsPath))
        return Lock::None;
    const QString folder = QFileInfo(canonicalPath(mPrefsPath)).path();
    const int lockFile = openLockFile(lockFileFor(mPrefsPath), true);
    if (lockFile >= 0) {
        if (lockNow(lockFile, LOCK_EX) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(lockFile);
            return held ? Lock::Held : Lock::None;
        }
        mFile = lockFile;
        mOnLockFile = true;
        // The folder's shared lock keeps out a start that falls back to the
        // folder; where another process holds the folder, this runs without.
        const int shared = openFolder(folder);
        if (shared >= 0 && lockNow(shared, LOCK_SH) == 0)
            mFolder = shared;
        else if (shared >= 0)
            ::close(shared);
        return Lock::Taken;
    }
    // No lock file: the folder, alone.
    const int exclusive = openFolder(folder);
    if (exclusive < 0)
        return Lock::None;
    if (lockNow(exclusive, LOCK_EX) == 0) {
        mFile = exclusive;
        mOnLockFile = false;
        return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(exclusive);
    return held ? Lock::FolderHeld : Lock::None;
}

bool InstanceClaim::leaveToken(const QByteArray& token)
{
    if (!onLockFile())
        return false;
    // In place, at the start: a reader sees the old token, the new one or,
    // for an instant, a mix that names nobody, and asks again.
    if (::pwrite(mFile, token.constData(), size_t(token.size()), 0) == token.size() &&
        ::ftruncate(mFile, token.size()) == 0)
        return true;
    clearToken();
    return false;
}

bool InstanceClaim::clearToken() { return onLockFile() && ::ftruncate(mFile, 0) == 0; }

QByteArray InstanceClaim::newToken()
{
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof bits).toHex();
}

QByteArray InstanceClaim::tokenFor(const QString& prefsPath)
{
    const int file = openLockFile(lockFileFor(prefsPath), false);
    if (file < 0)
        return QByteArray();
    char text[2 * kTokenSize];
    const ssize_t size = ::pread(file, text, sizeof text, 0);
    ::close(file);
    const QByteArray token(text, size > 0 ? qsizetype(size) : 0);
    return isToken(token) ? token : QByteArray();
}

QByteArray InstanceClaim::tokenHeldBy(qint64 process, const QString& prefsPath)
{
    const QByteArray lockFile = QFile::encodeName(lockFileFor(prefsPath));
    const QByteArray files = ProcFiles::folderOf(process) + "/fd/";
    QByteArray token;
    for (const qint64 entry : ProcFiles::numbersIn(files)) {
        const QByteArray open = files + QByteArray::number(entry);
        if (ProcFiles::openedAs(open) != lockFile)
            continue;
        const int file = ::open(open.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (file < 0)
            continue;
        struct stat status {};
        char text[2 * kTokenSize];
        const bool own = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                         (status.st_mode & 077) == 0;
        const ssize_t size = own ? ::pread(file, text, sizeof text, 0) : -1;
        ::close(file);
        token = QByteArray(text, size > 0 ? qsizetype(size) : 0);
        break;
    }
    return isToken(token) ? token : QByteArray();
}

QString InstanceClaim::lockFileFor(const QString& prefsPath)
{
    return canonicalPath(prefsPath) + QStringLiteral(".instance");
}

QString InstanceClaim::canonicalPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Walk up to the part of the path that exists; the rest (a file or
    // folders not made yet) is appended as written.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return QDir::cleanPath(existing + rest);
        rest.prepend(QLatin1Char('/') + info.fileName());
        existing = parent;
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}
