#pragma once

// A folder nothing can be written to, root included: no permission for
// others, and for root the immutable attribute.  Given back on destruction.
// Where the file system has no such attribute, root still writes there:
// refusesWrites() tells, and a test skips.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder) : mFolder(folder)
    {
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0)
            mImmutable = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        if (mImmutable)
            setImmutable(false);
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
    bool setImmutable(bool on) const
    {
        const int folder = ::open(QFile::encodeName(mFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool done = folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        if (folder >= 0)
            ::close(folder);
        return done;
    }

    QString mFolder;
    bool mImmutable = false;
};
