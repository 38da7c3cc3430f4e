#pragma once

// Which process holds the claim on a preferences file (InstanceClaim), as
// the system's table of locks, /proc/locks, names it.  A start that cannot
// reach the running Abacor (it does not answer) can still tell which
// process it is, and so which windows on the display are its.

#include <QString>
#include <QtGlobal>

namespace ClaimHolder {

// The process that holds the claim on the preferences file `prefsPath`:
// the lock on its lock file, else the lock on its folder.  0 when none is
// found: no lock held, or one the table does not name (a process of another
// pid namespace, no /proc).
qint64 processFor(const QString& prefsPath);

// The process that holds a lock (flock) on the file or folder `path`, or 0.
qint64 processLocking(const QString& path);

}   // namespace ClaimHolder
