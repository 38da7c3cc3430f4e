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

bool fail(QString* error, int code)
{
    if (error)
        *error = qt_error_string(code);
    return false;
}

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

// The file the bytes go to before they take the target's name.
struct NewFile {
    int fd = -1;
    // An unnamed file: a second descriptor of it, through which it is linked
    // in once `fd` is closed (and its closing checked).
    int handle = -1;
    // A named file: its name beside the target; an unnamed one: the fresh
    // name it was linked under, until renamed.
    QByteArray name;
};

// An unnamed file in `folder`.  False with errno for the folder's reason, or
// EOPNOTSUPP where the file system has no unnamed files or one could not be
// linked in (linkat() reaches it through /proc, without the privilege that
// linking a descriptor itself needs).
bool openUnnamed(const QByteArray& folder, NewFile* file)
{
    file->fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file->fd < 0) {
        if (errno == EISDIR)   // a kernel older than unnamed files
            errno = EOPNOTSUPP;
        return false;
    }
    file->handle = ::open(descriptorPath(file->fd).constData(), O_PATH | O_CLOEXEC);
    if (file->handle < 0) {
        ::close(file->fd);
        file->fd = -1;
        errno = EOPNOTSUPP;
        return false;
    }
    return true;
}

// A new file beside `target`, `<target>.XXXXXX`.
bool openNamed(const QByteArray& target, NewFile* file)
{
    return underFreshName(target, &file->name, [file](const QByteArray& name) {
        file->fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return file->fd >= 0;
    });
}

// Gives the new file, wholly on the disk, the target's name.  An unnamed
// file is linked in: a new target directly, an existing one (or one made
// meanwhile) under a fresh name that is renamed over it at once.
bool place(NewFile* file, const QByteArray& target, bool exists)
{
    if (file->handle >= 0) {
        const QByteArray self = descriptorPath(file->handle);
        const auto linkAs = [&self](const QByteArray& name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (!exists) {
            if (linkAs(target))
                return true;
            if (errno != EEXIST)
                return false;
        }
        if (!underFreshName(target, &file->name, linkAs))
            return false;
    }
    return ::rename(file->name.constData(), target.constData()) == 0;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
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

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString target = finalPath(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = QFile::encodeName(QFileInfo(target).absolutePath());

    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(error, errno);
    if (exists && S_ISDIR(existing.st_mode))
        return fail(error, EISDIR);
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return fail(error, errno);

    NewFile file;
    if (!openUnnamed(folderName, &file) && (errno != EOPNOTSUPP || !openNamed(targetName, &file)))
        return fail(error, errno);
    bool ok = (!exists || ::fchmod(file.fd, existing.st_mode & 07777) == 0) && writeAll(file.fd, bytes) &&
              ::fsync(file.fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(file.fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && !place(&file, targetName, exists)) {
        ok = false;
        code = errno;
    }
    if (file.handle >= 0)
        ::close(file.handle);
    if (!ok) {
        if (!file.name.isEmpty())
            ::unlink(file.name.constData());
        return fail(error, code);
    }
    syncFolder(folderName);
    return true;
}

}   // namespace SafeFile
