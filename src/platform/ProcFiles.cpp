/*
 * Reads the kernel's /proc tree with plain system calls: one file whole, a folder's numbered
 * entries, and the target of an open-file link. Each returns an empty result when the path cannot
 * be opened or read, so a process that has ended looks the same as one with nothing to show.
 */
#include "platform/ProcFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace ProcFiles {

QByteArray folderOf(qint64 process) { return "/proc/" + QByteArray::number(process); }

QByteArray read(const QByteArray& path)
{
    QByteArray text;
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char buffer[4096];
    ssize_t size = 0;
    // Reads until read() returns 0 at the end or -1 on an error; an error partway keeps the bytes
    // read before it.
    while ((size = ::read(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, qsizetype(size));
    ::close(file);
    return text;
}

QList<qint64> numbersIn(const QByteArray& path)
{
    QList<qint64> numbers;
    DIR* folder = ::opendir(path.constData());
    if (!folder)
        return numbers;
    while (const dirent* entry = ::readdir(folder)) {
        bool ok = false;
        // Names such as "." or "self" do not parse and are skipped; the sign check drops a name
        // like "-1" that would parse.
        const qint64 number = QByteArray(entry->d_name).toLongLong(&ok);
        if (ok && number >= 0)
            numbers.append(number);
    }
    ::closedir(folder);
    return numbers;
}

QByteArray openedAs(const QByteArray& link)
{
    QByteArray target(4096, '\0');
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (size <= 0)
        return QByteArray();
    target.truncate(qsizetype(size));
    // The kernel's word for a name removed since it was opened.
    if (target.endsWith(" (deleted)"))
        target.chop(10);
    return target;
}

}   // namespace ProcFiles
