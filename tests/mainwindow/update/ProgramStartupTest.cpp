// The real program, started as a child with a fresh database: with update
// checks off, its window comes up with no check asked for and no HTTP or TLS
// library mapped by then; when the daily check runs, the HTTP module is found and
// loaded, in the build tree and installed.

#include "StartedProgram.h"
#include "TestEnv.h"
#include "app/App.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The program's environment: the test's private home, no display, and for
// a check that runs, a proxy on a closed local port, so that the check
// fails at once without a name ever being looked up.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:1"));
    env.remove(QStringLiteral("HTTPS_PROXY"));
    env.remove(QStringLiteral("no_proxy"));
    env.remove(QStringLiteral("NO_PROXY"));
    return env;
}

// A fresh database for the program, with update checks on or off (on, the
// daily check is due: it has never run).  The test's own connection is
// closed, so the program has the file to itself.
QString prepareDatabase(bool checkForUpdates)
{
    const QString path = TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"),
                             checkForUpdates ? QStringLiteral("True") : QStringLiteral("False"));
    App::instance().DB.close();
    return path;
}

// The day the program stored as that of its last update check, "never"
// when it stored none; read while it runs, and nothing written.
QString storedLastCheck(const QString& database)
{
    App& app = App::instance();
    if (!app.DB.openIntoMemory(database))
        return QStringLiteral("unreadable: ") + app.DB.lastError();
    const QString day = app.GetPrefs(QStringLiteral("UpdateLastChecked"), QStringLiteral("never"));
    app.DB.close();
    return day;
}

// This build installed into a fresh folder: its bin/abacor.
QString installCopy(const QTemporaryDir& prefix, QString* why)
{
    QProcess install;
    install.start(QStringLiteral(ABACOR_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(ABACOR_BUILD_DIR),
                                                         QStringLiteral("--prefix"), prefix.path()});
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        *why = QString::fromLocal8Bit(install.readAllStandardError() + install.readAllStandardOutput());
        return QString();
    }
    return prefix.filePath(QStringLiteral("bin/abacor"));
}

TEST(ProgramStartup, TheHttpModuleIsLoadedOnlyWhenACheckRuns)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QString why;
    const QString installed = installCopy(prefix, &why);
    ASSERT_FALSE(installed.isEmpty()) << why.toStdString();

    const struct {
        const char* name;
        QString program;
        QString moduleFolder;   // where the module it loads lies
    } programs[] = {
        {"build tree", QStringLiteral(ABACOR_PROGRAM), QStringLiteral(ABACOR_BUILD_DIR)},
        {"installed", installed, prefix.path() + QStringLiteral("/lib/abacor")},
    };
    for (const auto& p : programs) {
        for (const bool checks : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (checks ? ", check due" : ", checks off"));
            const QString database = prepareDatabase(checks);
            StartedProgram program(p.program, childEnvironment());
            ASSERT_TRUE(program.waitForWindow(database, TestEnv::kPatienceMs)) << program.why().toStdString();
            // The window answers from the event loop, which runs once the
            // start-up is through, and the daily check was decided there:
            // asked for, its day stored first, or not.  That none is asked
            // for later either, however long the program runs, this test
            // cannot see without waiting: test_update_schedule proves it,
            // the window's timers run as an hour goes by.
            const QString lastCheck = storedLastCheck(database);
            if (!checks) {
                EXPECT_EQ(lastCheck.toStdString(), "never");
                EXPECT_EQ(StartedProgram::httpLibraries(program.mappedLibraries()).join(QLatin1Char(' ')).toStdString(),
                          "");
                continue;
            }
            EXPECT_TRUE(QDate::fromString(lastCheck, Qt::ISODate).isValid()) << lastCheck.toStdString();
            // The check loads the module on its worker, libcurl with it.
            const QString module = program.waitForLibrary(QStringLiteral("abacor_http.so"), TestEnv::kPatienceMs);
            EXPECT_TRUE(module.startsWith(QDir(p.moduleFolder).canonicalPath() + QLatin1Char('/')))
                << module.toStdString();
            EXPECT_FALSE(program.waitForLibrary(QStringLiteral("libcurl"), TestEnv::kPatienceMs).isEmpty());
        }
    }
}

}   // namespace
