#include "app/PrefsLocation.h"

#include "app/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The system's words for `error`.
QString reason(int error) { return qt_error_string(error); }

// Whether `path` is a folder, links followed; errno tells why not.
bool isFolder(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
        return true;
    errno = ENOTDIR;
    return false;
}

// Why the folder `folder` cannot be made, the system having said `error`
// of it.
QString cannotMake(const QString& folder, int error)
{
    const QFileInfo name(folder);
    if (name.isSymLink())
        return QStringLiteral("the folder %1 cannot be made: it is a link to %2, which cannot be reached: %3")
            .arg(native(folder), native(name.symLinkTarget()), reason(error));
    return QStringLiteral("the folder %1 cannot be made: %2").arg(native(folder), reason(error));
}

}   // namespace

bool PrefsLocation::makeDefaultFolder(QString* why)
{
    const QString folder = QDir::cleanPath(QFileInfo(App::defaultDatabasePath()).absolutePath());
    // The folders that are missing, from the nearest one that is there down;
    // a name that is there but is no folder (a file, a link that leads
    // nowhere) or cannot be reached ends it.
    QStringList missing;
    for (QString at = folder; !isFolder(at);) {
        const int error = errno;
        const QFileInfo name(at);
        if (error != ENOENT || name.isSymLink() || name.path() == at) {
            if (why)
                *why = cannotMake(at, error);
            return false;
        }
        missing.prepend(at);
        at = name.path();
    }
    for (const QString& each : missing) {
        if (::mkdir(QFile::encodeName(each).constData(), 0777) == 0)
            continue;
        int error = errno;
        if (error == EEXIST) {
            if (isFolder(each))
                continue;   // made by a start of the same instant
            error = errno;
        }
        if (why)
            *why = cannotMake(each, error);
        return false;
    }
    return true;
}

QString PrefsLocation::problem(const QString& given, const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0)
        return QString();
    const int error = errno;
    const bool throughLink = QDir::cleanPath(QFileInfo(given).absoluteFilePath()) != file;
    if (error != ENOENT || ::lstat(name.constData(), &status) == 0) {
        // A link loop, a folder on the way that may not be searched.
        const QString what =
            throughLink ? QStringLiteral("the settings file %1 leads to %2, which cannot be reached: %3")
                              .arg(native(given), native(file), reason(error))
                        : QStringLiteral("the settings file %1 cannot be reached: %2").arg(native(file), reason(error));
        return QStringLiteral("Abacor Database could not be opened. Error: ") + what;
    }
    const QString folder = QFileInfo(file).absolutePath();
    if (isFolder(folder))
        return QString();
    const int folderError = errno;
    const QString what =
        throughLink
            ? QStringLiteral("the settings file %1 leads to %2, in the folder %3")
                  .arg(native(given), native(file), native(folder))
            : QStringLiteral("the settings file %1 would be made in the folder %2").arg(native(file), native(folder));
    return QStringLiteral("Abacor could not create database. Error: ") + what +
           QStringLiteral(", which cannot be reached: %1. Nothing has been made there.").arg(reason(folderError));
}
