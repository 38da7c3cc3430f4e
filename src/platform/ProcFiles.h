#pragma once

// Reading the kernel's view of processes and their open files (/proc), for
// the claims on the preferences file and their holders.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace ProcFiles {

// The folder of `process` in /proc: "/proc/<process>".
QByteArray folderOf(qint64 process);

// A file of /proc, whole; empty when it cannot be read.
QByteArray read(const QByteArray& path);

// The numbered entries of the folder `path`: processes in /proc, open files
// in /proc/PID/fd and /proc/PID/fdinfo.
QList<qint64> numbersIn(const QByteArray& path);

// The name by which the open file `link` (/proc/PID/fd/N) was opened, a
// name removed since included; empty when it cannot be read.
QByteArray openedAs(const QByteArray& link);

}   // namespace ProcFiles
