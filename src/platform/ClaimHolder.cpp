#include "platform/ClaimHolder.h"

#include "platform/InstanceClaim.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ClaimHolder {

qint64 processFor(const QString& prefsPath)
{
    const QString lockFile = InstanceClaim::lockFileFor(prefsPath);
    if (const qint64 holder = processLocking(lockFile))
        return holder;
    return processLocking(QFileInfo(lockFile).path());
}

qint64 processLocking(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // How the table names the file: "<major>:<minor>:<inode>", the device's
    // numbers in hexadecimal.
    const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(status.st_ino));
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF"; a process waiting
    // for the lock has "->" after the number.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QByteArrayList fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5).toLower() != file)
            continue;
        bool ok = false;
        const qint64 process = fields.at(4).toLongLong(&ok);
        if (ok && process > 0)
            return process;
    }
    return 0;
}

}   // namespace ClaimHolder
