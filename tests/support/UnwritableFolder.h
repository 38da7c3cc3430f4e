#pragma once

// A folder, or a file, that nothing can be written to, root included: no
// permission for others, and for root the immutable attribute.  Given back
// on destruction.  Where the file system has no such attribute, root still
// writes there: refusesWrites() tells, and a test skips.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Unwritable {

// Sets or clears the immutable attribute of the folder or file `path`.
inline bool setImmutable(const QString& path, bool on)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int flags = 0;
    bool done = file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    if (file >= 0)
        ::close(file);
    return done;
}

}   // namespace Unwritable

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder) : mFolder(folder)
    {
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0)
            mImmutable = Unwritable::setImmutable(mFolder, true);
    }
    ~UnwritableFolder()
    {
        if (mImmutable)
            Unwritable::setImmutable(mFolder, false);
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Whether a file can be made there now.
    bool refusesWrites() const
    {
        QFile probe(mFolder + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString mFolder;
    bool mImmutable = false;
};

// The file keeps the permissions it had for others (it stays readable).
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& file) : mFile(file), mPermissions(QFile::permissions(file))
    {
        QFile::setPermissions(
            mFile, mPermissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        if (::geteuid() == 0)
            mImmutable = Unwritable::setImmutable(mFile, true);
    }
    ~UnwritableFile()
    {
        if (mImmutable)
            Unwritable::setImmutable(mFile, false);
        QFile::setPermissions(mFile, mPermissions);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // Whether the file can be opened for writing now.
    bool refusesWrites() const
    {
        QFile probe(mFile);
        return !probe.open(QIODevice::ReadWrite);
    }

private:
    QString mFile;
    QFile::Permissions mPermissions;
    bool mImmutable = false;
};
