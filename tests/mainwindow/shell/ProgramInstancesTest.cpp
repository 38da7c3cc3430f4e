// Starts of the real program made in the same instant with one preferences
// file: round after round, exactly one of them runs and every other one
// quits, having asked the running one to come to the front; so too when the
// starts' environments differ (XDG_RUNTIME_DIR and TMPDIR of one session,
// of another, none at all, as after su or from cron) and when the settings
// folder cannot be written.  Each round ends with the running one killed.
// A start that finds the file claimed by a process that does not answer
// says so, and nothing another account does keeps the user's calculator
// from starting.

#include "OtherAccount.h"
#include "ProgramStarts.h"
#include "TestEnv.h"
#include "UnwritableFolder.h"
#include "app/App.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kStarts = 4;
// Where SQLite's locks on a database file begin; they take 512 bytes.
constexpr qint64 kSqliteLockBytes = 0x40000000;

// A fresh settings file with update checks off, closed by the test.
QString prepareDatabase()
{
    const QString database = TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    App::instance().DB.close();
    return database;
}

// One start of the program in each of `environments`.
std::vector<ProgramStart> startsIn(const std::vector<QProcessEnvironment>& environments)
{
    std::vector<ProgramStart> starts;
    for (const QProcessEnvironment& environment : environments)
        starts.push_back(startOf(environment));
    return starts;
}

TEST(ProgramInstances, OfStartsInTheSameInstantExactlyOneRuns)
{
    const QString database = prepareDatabase();
    expectOneRunsOfStartsTogether(database, startsIn(std::vector<QProcessEnvironment>(kStarts, programEnvironment())),
                                  10);
}

// The environments differ only in XDG_RUNTIME_DIR and TMPDIR: a desktop
// session's, none at all, another session's, and ones that others may
// write to.
TEST(ProgramInstances, StartsWhoseEnvironmentsDifferLeaveOne)
{
    const QString database = prepareDatabase();
    QTemporaryDir runtimes;
    ASSERT_TRUE(runtimes.isValid());
    const auto withRuntime = [&](const char* name, QFile::Permissions permissions) {
        const QString folder = runtimes.filePath(QLatin1String(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, permissions);
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        environment.insert(QStringLiteral("TMPDIR"), folder);
        return environment;
    };
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QProcessEnvironment none = programEnvironment();
    none.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    none.remove(QStringLiteral("TMPDIR"));
    expectOneRunsOfStartsTogether(database,
                                  startsIn({withRuntime("session1", own), none, withRuntime("session2", own),
                                            withRuntime("shared", own | QFile::WriteGroup | QFile::WriteOther)}),
                                  3);
}

// Starts whose settings files are links, made before the file they lead to
// exists, to one file in a third place: SQLite makes and opens that file,
// and the starts are one.
TEST(ProgramInstances, StartsThroughLinksToOneFileLeaveOne)
{
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString database = homes.filePath(QStringLiteral("own/Veldrane/Abacor/Abacor.prefs"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(database).path()));
    const auto throughLink = [&](const char* home) {
        const QString data = homes.filePath(QLatin1String(home));
        QDir().mkpath(data + QStringLiteral("/Veldrane/Abacor"));
        QFile::link(database, data + QStringLiteral("/Veldrane/Abacor/Abacor.prefs"));
        return programEnvironmentWithData(data);
    };
    const QProcessEnvironment first = throughLink("first");
    const QProcessEnvironment second = throughLink("second");
    ASSERT_FALSE(QFileInfo::exists(database));
    expectOneRunsOfStartsTogether(database, startsIn({first, second, first, second}), 1);
    EXPECT_TRUE(QFileInfo::exists(database));
}

// No XDG_RUNTIME_DIR and a settings folder that cannot be written, with and
// without a lock file that an earlier version left beside the settings file,
// held by a program of that version: the one that runs shows that settings
// cannot be saved, the others hand over; the old lock file is ignored.
TEST(ProgramInstances, StartsOnAReadOnlyFolderLeaveOne)
{
    const QString database = prepareDatabase();
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const bool oldLockFile : {false, true}) {
        SCOPED_TRACE(oldLockFile ? "an old lock file, held" : "no old lock file");
        QFile old(database + QStringLiteral(".instance"));
        if (oldLockFile) {
            ASSERT_TRUE(old.open(QIODevice::ReadWrite));
            ASSERT_EQ(::flock(old.handle(), LOCK_EX | LOCK_NB), 0);
        }
        const UnwritableFolder folder(QFileInfo(database).path());
        if (!folder.refusesWrites())
            GTEST_SKIP() << "this file system lets root write to any folder";
        expectOneRunsOfStartsTogether(database, startsIn(std::vector<QProcessEnvironment>(kStarts, environment)), 3);
    }
}

// Another process holds the claim on the settings file and never answers
// (it hangs): the start says so, naming the file, and does not run.
TEST(ProgramInstances, AStartThatCannotReachTheHolderSaysSo)
{
    const QString database = prepareDatabase();
    SingleInstance held(database);
    ASSERT_EQ(held.claim(0), SingleInstance::Claim::Run);

    QProcess start;
    start.setProcessEnvironment(programEnvironment());
    start.setReadChannel(QProcess::StandardError);
    start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    // The notice waits for its OK, so the program is still there once it
    // has said so.
    QByteArray said;
    const QDeadlineTimer deadline(TestEnv::kPatienceMs);
    while (!said.contains("start Abacor again") && start.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        start.waitForReadyRead(100);
        said += start.readAllStandardError();
    }
    EXPECT_TRUE(said.contains(QStringLiteral("Another Abacor is using the settings file %1 and does not answer")
                                  .arg(QDir::toNativeSeparators(database))
                                  .toLocal8Bit()))
        << said.toStdString();
    QLocalSocket probe;
    probe.connectToServer(SingleInstance::socketsFor(database).constLast());
    EXPECT_FALSE(probe.waitForConnected(500)) << "it went on to listen";
    start.kill();
    start.waitForFinished(TestEnv::kPatienceMs);
}

// Another account that may read the settings file takes its flock and read
// locks on every byte of it but SQLite's own, locks the lock file an
// earlier version left beside it, and reaches for the user's runtime
// folder, the claim's lock file and its socket, which it cannot: the
// user's calculator starts all the same, and a second start raises it and
// ends with 0.
TEST(ProgramInstances, AnotherAccountCannotKeepTheCalculatorFromStarting)
{
    if (!OtherAccount::canStart())
        GTEST_SKIP() << "only root can run a process as another account";
    const QString database = prepareDatabase();
    const ReachableByOthers reachable(TestEnv::homeDir(), QFileInfo(database).path());
    ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QFile old(database + QStringLiteral(".instance"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    old.close();
    OtherAccount::Moves moves;
    moves.fileToLock = database;
    moves.rangesToLock = {{0, kSqliteLockBytes}, {kSqliteLockBytes + 512, 0}};
    moves.pathsToReach =
        QStringList{old.fileName(), QFileInfo(SingleInstance::lockFilesFor(database).value(0)).path()} +
        SingleInstance::lockFilesFor(database) + SingleInstance::socketsFor(database);
    const OtherAccount other(moves);
    ASSERT_TRUE(other.started());
    if (!other.got().fileOpened)
        GTEST_SKIP() << OtherAccount::whyFolderIsOutOfReach(QFileInfo(database).path()).toStdString();
    EXPECT_TRUE(other.got().fileLocked);
    EXPECT_EQ(other.got().pathsReached, 1);   // the old lock file alone

    QProcess first;
    first.setProcessEnvironment(programEnvironment());
    first.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    qint64 answering = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first.state() == QProcess::NotRunning || (answering = answeringProcess(database)) != 0; },
        TestEnv::kPatienceMs));
    EXPECT_EQ(answering, first.processId()) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    EXPECT_TRUE(second.waitForFinished(TestEnv::kPatienceMs));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(TestEnv::kPatienceMs);
}

}   // namespace
