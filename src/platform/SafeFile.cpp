#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

// The file a write to `path` replaces: a symbolic link's target (through a
// chain of them), else `path` itself.
QString finalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Makes a file under a name beside `target` that no file has yet,
// `<target>.XXXXXX`: `make` makes it under the name it is given, or fails
// with errno (EEXIST: that name is taken, and another is tried).  The name
// taken is set only on success.
bool underFreshName(const QByteArray& target, QByteArray* name, const std::function<bool(const QByteArray&)>& make)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = target + '.';
        for (int i = 0; i < 6; ++i)
            candidate += kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
        if (make(candidate)) {
            *name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

QByteArray descriptorPath(int fd) { return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd); }

// An unnamed file in `folder`: its descriptor for writing in `fd`, and in
// `handle` a second one through which it is linked in.  False with errno
// for the folder's reason, or EOPNOTSUPP where the file system has no
// unnamed files or one could not be linked in (linkat() reaches it through
// /proc, without the privilege that linking a descriptor itself needs).
bool openUnnamed(const QByteArray& folder, int* fd, int* handle)
{
    *fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (*fd < 0) {
        if (errno == EISDIR)   // a kernel older than unnamed files
            errno = EOPNOTSUPP;
        return false;
    }
    *handle = ::open(descriptorPath(*fd).constData(), O_PATH | O_CLOEXEC);
    if (*handle < 0) {
        ::close(*fd);
        *fd = -1;
        errno = EOPNOTSUPP;
        return false;
    }
    return true;
}

// A new file beside `target`, `<target>.XXXXXX`.
bool openNamed(const QByteArray& target, int* fd, QByteArray* name)
{
    return underFreshName(target, name, [fd](const QByteArray& candidate) {
        *fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return *fd >= 0;
    });
}

bool writeAll(int fd, const char* data, qint64 left)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {   // no progress and no reason: never taken as written
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the new name itself last through a power cut.  The new content is
// in place by then whatever this gives, so a folder that cannot be flushed
// does not turn the write into a failure.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}   // namespace

Writer::Writer(const QString& path, Target target, int permissions) : mReplace(target == Target::Replace)
{
    const QString file = mReplace ? finalPath(path) : path;
    mTarget = QFile::encodeName(file);
    mFolder = QFile::encodeName(QFileInfo(file).absolutePath());
    if (!start(permissions))
        failWith(errno);
}

bool Writer::start(int permissions)
{
    struct stat existing {};
    if (!mReplace) {
        if (::lstat(mTarget.constData(), &existing) == 0)
            errno = EEXIST;
        if (errno != ENOENT)
            return false;
    } else {
        mExists = ::stat(mTarget.constData(), &existing) == 0;
        if (!mExists && errno != ENOENT)
            return false;
        if (mExists && S_ISDIR(existing.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (mExists && ::access(mTarget.constData(), W_OK) != 0)
            return false;
        if (mExists)
            permissions = int(existing.st_mode & 07777);
    }
    if (!openUnnamed(mFolder, &mFd, &mHandle) && (errno != EOPNOTSUPP || !openNamed(mTarget, &mFd, &mName)))
        return false;
    return permissions < 0 || ::fchmod(mFd, mode_t(permissions)) == 0;
}

Writer::~Writer() { discard(); }

bool Writer::failWith(int code)
{
    if (mError == 0)
        mError = code != 0 ? code : EIO;
    return false;
}

void Writer::discard()
{
    if (mFd >= 0)
        ::close(mFd);
    if (mHandle >= 0)
        ::close(mHandle);
    mFd = mHandle = -1;
    if (!mDone && !mName.isEmpty())
        ::unlink(mName.constData());
    mName.clear();
}

bool Writer::write(const char* data, qint64 size)
{
    if (mError != 0 || mDone || mFd < 0)
        return failWith(EBADF);
    return writeAll(mFd, data, size) || failWith(errno);
}

bool Writer::commit()
{
    if (mError != 0 || mDone || mFd < 0)
        return failWith(EBADF);
    bool ok = ::fsync(mFd) == 0 || failWith(errno);
    // The closing is checked too: a file system may say only then that the
    // bytes did not reach the disk.
    const int fd = mFd;
    mFd = -1;
    ok = (::close(fd) == 0 || failWith(errno)) && ok;
    if (ok && mHandle >= 0) {
        // The unnamed file: linked in at the name of a new file, else under
        // a fresh name that is renamed over the one replaced.
        const QByteArray self = descriptorPath(mHandle);
        const auto linkAs = [&self](const QByteArray& name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (!mExists && linkAs(mTarget))
            mDone = true;
        else if (mExists || (mReplace && errno == EEXIST))
            ok = underFreshName(mTarget, &mName, linkAs) || failWith(errno);
        else
            ok = failWith(errno);
    }
    if (ok && !mDone) {
        // The fresh name, or the named file, takes the target's name:
        // renamed over the file replaced, or linked in where there was none
        // (a file made there meanwhile is not replaced).
        mDone = mReplace ? ::rename(mName.constData(), mTarget.constData()) == 0
                         : ::link(mName.constData(), mTarget.constData()) == 0;
        ok = mDone || failWith(errno);
        if (mDone && !mReplace)
            ::unlink(mName.constData());
    }
    discard();
    if (ok)
        syncFolder(mFolder);
    return ok;
}

QString Writer::errorString() const { return mError != 0 ? qt_error_string(mError) : QString(); }

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    Writer out(path, Writer::Target::Replace);
    if (out.write(bytes) && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

}   // namespace SafeFile
