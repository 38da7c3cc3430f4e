// The real program and the names of its settings file.  One file under two
// names (hard links: two homes whose files are one, the portable file a
// link of the default one, a copy of the settings folder made of hard links
// while the calculator runs, a name made after the first start made the
// file; a symbolic link in another home): starts through either name leave
// one calculator running, alone and in the same instant.  A settings file
// that is a link loop: the start makes nothing at all, and says why in a
// notice, which a later start brings to the front.

#include "FolderListing.h"
#include "OtherAccount.h"
#include "ProgramStarts.h"
#include "StartedProgram.h"
#include "TestEnv.h"
#include "app/App.h"
#include "platform/Database.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

// The settings file of a data home (XDG_DATA_HOME).
QString settingsIn(const QString& dataHome) { return dataHome + QStringLiteral("/Veldrane/Abacor/Abacor.prefs"); }

// A settings file at `path` as the program leaves it, with update checks
// off, closed by the test.
void makeSettingsFile(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    App& app = App::instance();
    app.DB.close();
    ASSERT_TRUE(app.openDatabase(path, false));
    app.SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    app.DB.close();
}

// `name` made a second name of the file `file`, its folder made.
void hardLink(const QString& file, const QString& name)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()), 0)
        << name.toStdString();
}

// A start of the program that ends by itself: how it ended.
QString endOf(const ProgramStart& start)
{
    QProcess process;
    process.setProcessEnvironment(start.environment);
    process.start(start.program, start.arguments);
    if (!process.waitForFinished(TestEnv::kPatienceMs)) {
        process.kill();
        process.waitForFinished(TestEnv::kPatienceMs);
        return QStringLiteral("still running");
    }
    return QStringLiteral("quit with %1").arg(process.exitCode());
}

// This build's program, as a second name (or a copy) in `folder`: its
// portable settings file lies there.
QString programIn(const QString& folder)
{
    const QString copy = folder + QStringLiteral("/abacor");
    QDir().mkpath(folder);
    const QByteArray program = QFile::encodeName(QStringLiteral(ABACOR_PROGRAM));
    if (::link(program.constData(), QFile::encodeName(copy).constData()) != 0 &&
        !QFile::copy(QStringLiteral(ABACOR_PROGRAM), copy))
        return QString();
    return copy;
}

// One file under two names: the calculator runs through the first; a start
// through the second quits with 0, having shown it.  Then, round after
// round, starts through both names in the same instant leave one running.
TEST(ProgramSettingsNames, OneFileUnderTwoNamesLeavesOneCalculator)
{
    const struct {
        const char* what;
        std::function<ProgramStart(const QTemporaryDir& homes, const QString& settings)> second;
    } names[] = {
        {"two homes whose settings files are one",
         [](const QTemporaryDir& homes, const QString& settings) {
             const QString home = homes.filePath(QStringLiteral("second"));
             hardLink(settings, settingsIn(home));
             return startOf(programEnvironmentWithData(home));
         }},
        {"a symbolic link in another home",
         [](const QTemporaryDir& homes, const QString& settings) {
             const QString home = homes.filePath(QStringLiteral("linked"));
             EXPECT_TRUE(QDir().mkpath(QFileInfo(settingsIn(home)).path()));
             EXPECT_TRUE(QFile::link(settings, settingsIn(home)));
             return startOf(programEnvironmentWithData(home));
         }},
        {"the portable file a link of the default one",
         [](const QTemporaryDir& homes, const QString& settings) {
             const QString program = programIn(homes.filePath(QStringLiteral("program")));
             EXPECT_FALSE(program.isEmpty());
             hardLink(settings, QFileInfo(program).path() + QStringLiteral("/Abacor.prefs"));
             return ProgramStart{program, {QStringLiteral("/P")}, programEnvironment()};
         }},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        QTemporaryDir homes;
        ASSERT_TRUE(homes.isValid());
        const QString home = homes.filePath(QStringLiteral("first"));
        const QString settings = settingsIn(home);
        makeSettingsFile(settings);
        const ProgramStart first = startOf(programEnvironmentWithData(home));
        const ProgramStart second = n.second(homes, settings);

        {
            StartedProgram running(first.program, first.environment);
            ASSERT_TRUE(running.waitForWindow(settings, TestEnv::kPatienceMs)) << running.why().toStdString();
            EXPECT_EQ(endOf(second), QStringLiteral("quit with 0"));
            EXPECT_EQ(running.end(), QStringLiteral("ended by signal 9"));
        }
        expectOneRunsOfStartsTogether(settings, {first, second, second, first}, 3);
    }
}

// The first start makes the settings file; a second name of it is made
// while the calculator runs: a start through it shows the calculator.
TEST(ProgramSettingsNames, ANameMadeAfterTheFirstStartMadeTheFileLeavesOneCalculator)
{
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString home = homes.filePath(QStringLiteral("first"));
    const QString settings = settingsIn(home);
    StartedProgram running(QStringLiteral(ABACOR_PROGRAM), programEnvironmentWithData(home));
    ASSERT_TRUE(running.waitForWindow(settings, TestEnv::kPatienceMs)) << running.why().toStdString();
    ASSERT_TRUE(QFileInfo::exists(settings));

    const QString second = homes.filePath(QStringLiteral("second"));
    hardLink(settings, settingsIn(second));
    EXPECT_EQ(endOf(startOf(programEnvironmentWithData(second))), QStringLiteral("quit with 0"));
    EXPECT_EQ(running.end(), QStringLiteral("ended by signal 9"));
}

// The settings folder copied as hard links while the calculator runs: each
// of its files now has two names.  Starts through the first folder and
// through the copy quit with 0; then, round after round, starts through
// both in the same instant leave one running.
TEST(ProgramSettingsNames, AHardLinkedCopyOfTheSettingsFolderLeavesOneCalculator)
{
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString home = homes.filePath(QStringLiteral("first"));
    const QString copy = homes.filePath(QStringLiteral("copy"));
    const QString settings = settingsIn(home);
    makeSettingsFile(settings);
    const ProgramStart first = startOf(programEnvironmentWithData(home));
    const ProgramStart second = startOf(programEnvironmentWithData(copy));
    {
        StartedProgram running(first.program, first.environment);
        ASSERT_TRUE(running.waitForWindow(settings, TestEnv::kPatienceMs)) << running.why().toStdString();
        const QDir folder(QFileInfo(settings).path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            hardLink(folder.filePath(name), QFileInfo(settingsIn(copy)).path() + QLatin1Char('/') + name);

        EXPECT_EQ(endOf(first), QStringLiteral("quit with 0"));
        EXPECT_EQ(endOf(second), QStringLiteral("quit with 0"));
        EXPECT_EQ(running.end(), QStringLiteral("ended by signal 9"));
    }
    expectOneRunsOfStartsTogether(settings, {first, second, second, first}, 2);
}

// Another account that can reach both homes and read the settings file
// takes its flock and read locks on every byte of it but SQLite's own, and
// reaches for the user's runtime folder, the claim's lock file and its
// socket, which it cannot: the calculator runs through the first home, and
// a start through the second quits with 0, having shown it.
TEST(ProgramSettingsNames, AnotherAccountCannotMakeOneFileTwoCalculators)
{
    if (!OtherAccount::canStart())
        GTEST_SKIP() << "only root can run a process as another account";
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString settings = settingsIn(homes.filePath(QStringLiteral("first")));
    const QString home = homes.filePath(QStringLiteral("second"));
    makeSettingsFile(settings);
    hardLink(settings, settingsIn(home));
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const ReachableByOthers reachableFirst(homes.path(), QFileInfo(settings).path());
    const ReachableByOthers reachableSecond(homes.path(), QFileInfo(settingsIn(home)).path());
    OtherAccount::Moves moves;
    moves.fileToLock = settings;
    moves.rangesToLock = {{0, 0x40000000}, {0x40000200, 0}};
    moves.pathsToReach = QStringList{QFileInfo(SingleInstance::lockFilesFor(settings).value(0)).path()} +
                         SingleInstance::lockFilesFor(settings) + SingleInstance::socketsFor(settings);
    const OtherAccount other(moves);
    ASSERT_TRUE(other.started());
    if (!other.got().fileOpened)
        GTEST_SKIP() << OtherAccount::whyFolderIsOutOfReach(QFileInfo(settings).path()).toStdString();
    ASSERT_TRUE(other.got().fileLocked);
    EXPECT_EQ(other.got().pathsReached, 0);

    StartedProgram running(QStringLiteral(ABACOR_PROGRAM),
                           programEnvironmentWithData(homes.filePath(QStringLiteral("first"))));
    ASSERT_TRUE(running.waitForWindow(settings, TestEnv::kPatienceMs)) << running.why().toStdString();
    EXPECT_EQ(endOf(startOf(programEnvironmentWithData(home))), QStringLiteral("quit with 0"));
    EXPECT_EQ(running.end(), QStringLiteral("ended by signal 9"));
}

// The settings file is a link that cannot be followed to a file, round in
// a loop.  The start makes nothing, neither a file nor anything beside it,
// and waits on its notice, which answers a later start (the claim is made
// by the link's folder); that start quits with 0.  (A link into a folder
// that is missing gets no claim: SecondStartNotice looks at its notices.)
TEST(ProgramSettingsNames, ASettingsFileThatIsALinkLoopMakesNothing)
{
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString home = homes.filePath(QStringLiteral("home"));
    const QString settings = settingsIn(home);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_TRUE(QFile::link(QStringLiteral("Abacor.prefs"), settings));
    const std::string before = everythingBelow(homes.path());

    const ProgramStart start = startOf(programEnvironmentWithData(home));
    StartedProgram program(start.program, start.environment);
    ASSERT_TRUE(program.waitForWindow(Database::fileOpenedFor(settings), TestEnv::kPatienceMs))
        << program.why().toStdString();
    EXPECT_EQ(everythingBelow(homes.path()), before);
    EXPECT_EQ(endOf(start), QStringLiteral("quit with 0"));
    EXPECT_EQ(program.end(), QStringLiteral("ended by signal 9"));
    EXPECT_EQ(everythingBelow(homes.path()), before);
}

}   // namespace
