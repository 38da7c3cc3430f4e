#pragma once

// Which process holds a claim on a preferences file, as the system's table
// of locks, /proc/locks, names it: the claim on its name (InstanceClaim),
// so that a start that cannot reach the running Abacor (it does not
// answer) can still tell which process it is, and so which windows on the
// display are its; and the claim on the file itself (FileClaim), so that a
// start through another name of the file finds the running Abacor.

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

namespace ClaimHolder {

// The process that holds the claim on the preferences file `prefsPath`:
// the lock on its lock file, else the lock on its folder.  0 when none is
// found: no lock held, or one the table does not name (a process of another
// pid namespace, no /proc).
qint64 processFor(const QString& prefsPath);

// The process that holds a lock (flock) on the file or folder `path`, or 0.
qint64 processLocking(const QString& path);

// A process that holds a lock through one of its open files, and the name
// by which it opened that file.
struct FileHolder {
    qint64 process = 0;   // 0: none
    QString path;
};

// The process of this user's that holds an open-file-description lock
// (F_OFD_SETLK) on exactly the one byte `byte` of the file with device
// `device` and inode `inode`, read or write; none when no such lock is in
// the table.  The table does not name the holders of such locks, and only
// this user (or root) may look into a process's open files
// (/proc/PID/fdinfo), so the holder is looked for among this user's
// processes that the table names (which hold other locks: the claims on
// their names), this one included, then among all of this user's
// processes.  A lock of another account's process is never taken for one
// of this user's: its holder is none.
FileHolder holderOfByte(dev_t device, ino_t inode, qint64 byte);

}   // namespace ClaimHolder
