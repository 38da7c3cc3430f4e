/*
 * Small helpers for tests: the home and screenshot folders come from environment variables, and
 * freshDatabase closes, deletes and reopens App's database at its default path.
 */
#include "TestEnv.h"

#include "app/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestEnv {

QString homeDir() { return qEnvironmentVariable("HOME"); }

QString freshDatabase()
{
    App& app = App::instance();
    app.DB.close();
    const QString path = App::defaultDatabasePath();
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A database that cannot be opened ends the whole test program.
    if (!app.openDatabase(path, false))
        qFatal("test database could not be created at %s", qPrintable(path));
    return path;
}

QString screenshotDir()
{
    // ABACOR_TEST_OUTPUT wins when set and not empty; otherwise screenshots go under the current
    // working folder.
    QString dir = qEnvironmentVariable("ABACOR_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

}   // namespace TestEnv
