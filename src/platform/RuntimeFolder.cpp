/*
 * Prepares the per-user folder for the claims. The constructor picks the subfolder of the system's
 * runtime folder when that folder passes its checks, else the name under tmpRoot, and hands it to
 * useOwn. useOwn makes the folder, opens it without following a link, checks its owner and narrows
 * its mode, then sets either mPath or mRefusal.
 */
#include "platform/RuntimeFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

RuntimeFolder::RuntimeFolder(uid_t user, const QString& runRoot, const QString& tmpRoot)
{
    const QString id = QString::number(user);
    const QString runtime = runRoot + QLatin1Char('/') + id;
    struct stat status {};
    // lstat does not follow a link, so a link at that name fails S_ISDIR; a mode of 0700 passes
    // the mask test, while 0755 fails it (0755 & 077 is 055).
    const bool systemMade = ::lstat(QFile::encodeName(runtime).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
                            status.st_uid == user && (status.st_mode & 077) == 0;
    if (systemMade)
        useOwn(runtime + QStringLiteral("/abacor"), user);
    else
        useOwn(tmpRoot + QStringLiteral("/abacor-") + id, user);
}

bool RuntimeFolder::useOwn(const QString& folder, uid_t user)
{
    const QByteArray name = QFile::encodeName(folder);
    const auto refuse = [&](const QString& why) {
        mRefusal = folder + QStringLiteral(" ") + why;
        return false;
    };
    // EEXIST is accepted because a folder that is already there gets the same checks below as a
    // new one.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QStringLiteral("cannot be made: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // Opened without following a link, so that the checks and the change of
    // mode are made on the folder itself.
    const int opened = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        // O_NOFOLLOW gives ELOOP for a link and O_DIRECTORY gives ENOTDIR for a file, so both lead
        // to the same refusal.
        if (errno == ELOOP || errno == ENOTDIR)
            return refuse(QStringLiteral("is not a folder but a link or a file"));
        return refuse(QStringLiteral("cannot be opened: ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status {};
    bool usable = true;
    if (::fstat(opened, &status) != 0)
        usable = refuse(QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno)));
    else if (status.st_uid != user)
        usable = refuse(QStringLiteral("belongs to another account"));
    else if ((status.st_mode & 077) != 0 && ::fchmod(opened, 0700) != 0)
        usable = refuse(QStringLiteral("cannot be closed to other accounts: ") +
                        QString::fromLocal8Bit(std::strerror(errno)));
    ::close(opened);
    // The refusal lambda returns false, so a failed check leaves mPath empty and mRefusal set.
    if (usable)
        mPath = folder;
    return usable;
}
