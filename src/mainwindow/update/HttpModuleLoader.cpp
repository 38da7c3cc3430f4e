/*
 * Lists the places the HTTP module may be and loads the first that exports the entry point, saying
 * why when none does. A library that resolves stays loaded, because QLibrary's destructor does not
 * unload it.
 */
#include "mainwindow/update/HttpModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace HttpModuleLoader {

QStringList candidateFiles(const QString& executableDir)
{
    const QString name = QStringLiteral(ABACOR_HTTP_MODULE_NAME);
    const QString folder = QStringLiteral(ABACOR_HTTP_MODULE_FOLDER);
    QStringList files;
    if (!executableDir.isEmpty())
        files << QDir::cleanPath(executableDir + QStringLiteral("/../") + folder + QLatin1Char('/') + name);
    files << QDir::cleanPath(QStringLiteral(ABACOR_HTTP_MODULE_BUILD_FILE))
          << QDir::cleanPath(QStringLiteral(ABACOR_INSTALL_PREFIX "/") + folder + QLatin1Char('/') + name);
    // Drops repeats, for instance when the build file and an installed path clean to the same
    // file, so each file is tried once.
    files.removeDuplicates();
    return files;
}

HttpModule::GetFunction load(const QStringList& files, QString* why)
{
    static std::mutex mutex;
    // Only one load runs at a time, since the workers of several fetches may call this together.
    std::lock_guard lock(mutex);
    QStringList failures;
    for (const QString& file : files) {
        if (!QFileInfo::exists(file))
            continue;
        QLibrary library(file);
        if (!library.load()) {
            failures << library.errorString();
            continue;
        }
        if (auto fetch = reinterpret_cast<HttpModule::GetFunction>(library.resolve(HttpModule::kEntryPoint)))
            return fetch;
        failures << QStringLiteral("%1 is from another build of the program").arg(file);
        library.unload();
    }
    if (failures.isEmpty())
        *why = QStringLiteral("The program's HTTP module is missing (looked for %1)")
                   .arg(files.join(QStringLiteral(", ")));
    else
        *why = QStringLiteral("The program's HTTP module could not be loaded: ") + failures.join(QStringLiteral("; "));
    qWarning("%s", qPrintable(*why));
    return nullptr;
}

}   // namespace HttpModuleLoader
