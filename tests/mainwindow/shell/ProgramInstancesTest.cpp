// Starts of the real program made in the same instant with one preferences
// file: round after round, exactly one of them runs and every other one
// quits, having asked the running one to come to the front; so too when the
// starts' environments differ (XDG_RUNTIME_DIR of one session, of another,
// none at all, as after su or from cron) and when the settings folder
// cannot be written.  Each round ends with the running one killed.  A start
// that finds the file claimed by a process that does not answer says so.

#include "TestEnv.h"
#include "app/App.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kStarts = 4;

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// A fresh settings file with update checks off, closed by the test.
QString prepareDatabase()
{
    const QString database = TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    App::instance().DB.close();
    return database;
}

// Starts the program once in each of `environments`, all in the same
// instant, `rounds` times: each round exactly one runs, the others quit
// with 0, and the one that runs answers a later start.
void expectOneRunsOfStartsTogether(const QString& database, const std::vector<QProcessEnvironment>& environments,
                                   int rounds)
{
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (const QProcessEnvironment& environment : environments) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->setProgram(QStringLiteral(ABACOR_PROGRAM));
        }
        for (const auto& start : starts)
            start->start();
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const auto& start) { return start->state() != QProcess::NotRunning; });
        };
        const QDeadlineTimer deadline(TestEnv::kPatienceMs);
        while (running() > 1 && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);   // and it stays so

        EXPECT_EQ(running(), 1);
        for (const auto& start : starts) {
            if (start->state() != QProcess::NotRunning)
                continue;
            EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
        }
        // The one that runs is the one that answers, once its window is up.
        SingleInstance later(database);
        EXPECT_TRUE(QTest::qWaitFor([&] { return later.askRunningInstanceToShow(); }, TestEnv::kPatienceMs));

        for (const auto& start : starts) {
            start->kill();
            start->waitForFinished(TestEnv::kPatienceMs);
        }
    }
}

TEST(ProgramInstances, OfStartsInTheSameInstantExactlyOneRuns)
{
    const QString database = prepareDatabase();
    expectOneRunsOfStartsTogether(database, std::vector<QProcessEnvironment>(kStarts, programEnvironment()), 10);
}

// The environments differ only in XDG_RUNTIME_DIR: a desktop session's, none
// at all, another session's, and one that others may write to.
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
        return environment;
    };
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QProcessEnvironment none = programEnvironment();
    none.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    expectOneRunsOfStartsTogether(database,
                                  {withRuntime("session1", own), none, withRuntime("session2", own),
                                   withRuntime("shared", own | QFile::WriteGroup | QFile::WriteOther)},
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
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        return environment;
    };
    const QProcessEnvironment first = throughLink("first");
    const QProcessEnvironment second = throughLink("second");
    ASSERT_FALSE(QFileInfo::exists(database));
    expectOneRunsOfStartsTogether(database, {first, second, first, second}, 1);
    EXPECT_TRUE(QFileInfo::exists(database));
}

// A folder nothing can be written to, root included: no permission for
// others, and for root the immutable attribute.  Given back on destruction.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder) : mFolder(folder)
    {
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0)
            mImmutable = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        if (mImmutable)
            setImmutable(false);
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Whether a file can be made there now.
    bool refusesWrites() const
    {
        QFile probe(mFolder + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int folder = ::open(QFile::encodeName(mFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool done = folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        if (folder >= 0)
            ::close(folder);
        return done;
    }

    QString mFolder;
    bool mImmutable = false;
};

// No XDG_RUNTIME_DIR and a settings folder that cannot be written: the one
// that runs shows that settings cannot be saved, the others hand over.
TEST(ProgramInstances, StartsOnAReadOnlyFolderLeaveOne)
{
    const QString database = prepareDatabase();
    const UnwritableFolder folder(QFileInfo(database).path());
    if (!folder.refusesWrites())
        GTEST_SKIP() << "this file system lets root write to any folder";
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    expectOneRunsOfStartsTogether(database, std::vector<QProcessEnvironment>(kStarts, environment), 3);
}

// Another process holds the claim on the settings file and never answers:
// the start says so, naming the file, and does not run.
TEST(ProgramInstances, AStartThatCannotReachTheHolderSaysSo)
{
    const QString database = prepareDatabase();
    const int held =
        ::open(QFile::encodeName(QFileInfo(database).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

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
    SingleInstance later(database);
    EXPECT_FALSE(later.askRunningInstanceToShow());   // it did not go on to run
    start.kill();
    start.waitForFinished(TestEnv::kPatienceMs);
    ::close(held);
}

}   // namespace
