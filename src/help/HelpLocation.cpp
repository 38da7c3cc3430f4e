/*
 * Finds the help folder by checking candidate folders in order for toc.inc or index.html, and
 * builds file URLs into its index.html. helpFolder searches from the executable's folder unless a
 * test override, held in a function-local static, replaces it.
 */
#include "help/HelpLocation.h"

#include "abacor_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace HelpLocation {

namespace {
QString& executableDirOverride()
{
    // Empty means no override is set.
    static QString dir;
    return dir;
}
}   // namespace

QStringList candidateFolders(const QString& executableDir, const QString& installDataDir)
{
    QStringList folders;
    if (!executableDir.isEmpty()) {
        const QDir exe(executableDir);
        folders << QDir::cleanPath(exe.filePath(QStringLiteral("help")))
                << QDir::cleanPath(exe.filePath(QStringLiteral("../share/abacor/help")));
    }
    if (!installDataDir.isEmpty())
        folders << QDir::cleanPath(QDir(installDataDir).filePath(QStringLiteral("help")));
    // When the install data folder is the one the executable reaches through "../share", both give
    // the same path and it is checked once.
    folders.removeDuplicates();
    return folders;
}

QString findHelpFolder(const QString& executableDir, const QString& installDataDir)
{
    for (const QString& folder : candidateFolders(executableDir, installDataDir)) {
        const QDir dir(folder);
        if (QFileInfo::exists(dir.filePath(QStringLiteral("toc.inc"))) ||
            QFileInfo::exists(dir.filePath(QStringLiteral("index.html"))))
            return folder;
    }
    return QString();
}

QString helpFolder()
{
    const QString exeDir =
        executableDirOverride().isEmpty() ? QCoreApplication::applicationDirPath() : executableDirOverride();
    return findHelpFolder(exeDir, QStringLiteral(ABACOR_INSTALL_DATADIR));
}

void setExecutableDirForTesting(const QString& dir) { executableDirOverride() = dir; }

QUrl pageUrl(const QString& folder, const QString& key)
{
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.html")));
    // Passing the key in decoded mode lets QUrl escape any characters in it that a fragment cannot
    // hold.
    if (!key.isEmpty())
        url.setFragment(key, QUrl::DecodedMode);
    return url;
}

}   // namespace HelpLocation
