#include "platform/ClaimHolder.h"

#include "platform/InstanceClaim.h"
#include "platform/ProcFiles.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ClaimHolder {

namespace {

// How the table names a file: "<major>:<minor>:<inode>", the device's
// numbers in hexadecimal.
QByteArray tableName(dev_t device, ino_t inode)
{
    return QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':' + QByteArray::number(quint64(inode));
}

// One lock as the table shows it:
// "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF", the holder's number -1
// for a lock of an open file description (OFDLCK).  A process waiting for a
// lock has "->" after the number: no lock held, none returned.
struct TableLock {
    QByteArray kind;
    qint64 process = 0;
    QByteArray file;
    QByteArray start;
    QByteArray end;
};

std::optional<TableLock> lockIn(const QByteArray& line)
{
    const QByteArrayList fields = line.simplified().split(' ');
    if (fields.size() < 8 || fields.at(1) == "->")
        return std::nullopt;
    return TableLock{fields.at(1), fields.at(4).toLongLong(), fields.at(5).toLower(), fields.at(6), fields.at(7)};
}

QList<TableLock> locksIn(const QByteArray& text, const QByteArray& prefix = QByteArray())
{
    QList<TableLock> locks;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        if (const std::optional<TableLock> lock = lockIn(line.mid(prefix.size())))
            locks.append(*lock);
    }
    return locks;
}

// Whether `process` runs as this user (its effective user).
bool runsAsThisUser(qint64 process)
{
    for (const QByteArray& line : ProcFiles::read(ProcFiles::folderOf(process) + "/status").split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QByteArrayList ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        return ids.size() >= 2 && ids.at(1).toULongLong(&ok) == ::geteuid() && ok;
    }
    return false;
}

// The inode in how the table names a file.  The device there is the file
// system's, which on some file systems (btrfs's subvolumes) is not the one
// stat() gives: the device is compared through the open file instead.
QByteArray inodeOf(const QByteArray& tableFile) { return tableFile.mid(tableFile.lastIndexOf(':') + 1); }

// An open-file-description lock on exactly `byte` of a file with inode
// `inode`.
bool onByte(const TableLock& lock, const QByteArray& inode, const QByteArray& byte)
{
    return lock.kind == "OFDLCK" && inodeOf(lock.file) == inode && lock.start == byte && lock.end == byte;
}

// The open file of `process` that holds the lock on `byte` of the file
// `device`, `inode`, and the name by which it opened that file; none when
// it holds none.
FileHolder holderIn(qint64 process, dev_t device, ino_t inode, const QByteArray& byte)
{
    const QByteArray proc = ProcFiles::folderOf(process);
    const QByteArray number = QByteArray::number(quint64(inode));
    for (const qint64 open : ProcFiles::numbersIn(proc + "/fdinfo")) {
        const QByteArray entry = QByteArray::number(open);
        for (const TableLock& lock : locksIn(ProcFiles::read(proc + "/fdinfo/" + entry), "lock:")) {
            const QByteArray link = proc + "/fd/" + entry;
            struct stat status {};
            if (!onByte(lock, number, byte) || ::stat(link.constData(), &status) != 0 || status.st_dev != device ||
                status.st_ino != inode)
                continue;
            // A name removed since counts: its lock file, and so its answer,
            // stay.
            const QByteArray target = ProcFiles::openedAs(link);
            if (target.isEmpty())
                break;
            return FileHolder{process, QFile::decodeName(target)};
        }
    }
    return FileHolder{};
}

}   // namespace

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
    const QByteArray file = tableName(status.st_dev, status.st_ino);
    for (const TableLock& lock : locksIn(ProcFiles::read("/proc/locks"))) {
        if (lock.kind == "FLOCK" && lock.file == file && lock.process > 0)
            return lock.process;
    }
    return 0;
}

FileHolder holderOfByte(dev_t device, ino_t inode, qint64 byte)
{
    const QByteArray number = QByteArray::number(quint64(inode));
    const QByteArray at = QByteArray::number(byte);
    bool locked = false;
    QList<qint64> named{qint64(::getpid())};
    for (const TableLock& lock : locksIn(ProcFiles::read("/proc/locks"))) {
        if (onByte(lock, number, at))
            locked = true;
        else if (lock.process > 0)
            named.append(lock.process);
    }
    if (!locked)
        return FileHolder{};
    QSet<qint64> looked;
    const auto lookIn = [&](const QList<qint64>& processes) {
        for (const qint64 process : processes) {
            if (looked.contains(process))
                continue;
            looked.insert(process);
            if (!runsAsThisUser(process))
                continue;
            if (const FileHolder holder = holderIn(process, device, inode, at); holder.process != 0)
                return holder;
        }
        return FileHolder{};
    };
    if (const FileHolder holder = lookIn(named); holder.process != 0)
        return holder;
    return lookIn(ProcFiles::numbersIn("/proc"));
}

}   // namespace ClaimHolder
