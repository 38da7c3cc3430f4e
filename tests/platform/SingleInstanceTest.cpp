// One running Abacor per preferences file: the claim a start takes, the
// socket it looks for, and what a later start does, whatever its
// environment and whatever another account does.  Every test works in a
// temporary folder of its own, so no test meets a running Abacor or a test
// of another build.

#include "platform/SingleInstance.h"
#include "FolderListing.h"
#include "FileSizeLimit.h"
#include "OtherAccount.h"
#include "TestEnv.h"
#include "UnwritableFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLocalSocket>
#include <QTest>

#include <memory>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime); }

    // A preferences file in a data folder of its own.
    QString prefsIn(const QString& folder, const QString& name = QStringLiteral("Abacor.prefs"))
    {
        const QString path = dir.filePath(folder + "/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    QTemporaryDir dir;
    QByteArray savedRuntime;
};

TEST_F(SingleInstanceTest, TheSameFileRaisesTheRunningWindow)
{
    const QString prefs = prefsIn("home1");
    SingleInstance first(prefs);
    EXPECT_FALSE(first.askRunningInstanceToShow());   // nobody runs yet
    int shown = 0;
    ASSERT_TRUE(first.listen([&] { ++shown; }));

    // The same file, reached through a link and through "..", is the same key.
    ASSERT_TRUE(QFile::link(dir.filePath("home1"), dir.filePath("linked")));
    for (const QString& path :
         {prefs, dir.filePath("linked/Abacor.prefs"), dir.filePath("home1/../home1/Abacor.prefs")}) {
        SingleInstance second(path);
        EXPECT_TRUE(second.askRunningInstanceToShow()) << path.toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 3; }, TestEnv::kPatienceMs));
}

// A start with another preferences file, in another folder (another HOME,
// a portable copy) or beside the first one, runs on its own and is asked
// by starts with its own file alone.
TEST_F(SingleInstanceTest, AnotherFileStartsItsOwnProgram)
{
    const QString prefs = prefsIn("home1");
    SingleInstance first(prefs);
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    int firstShown = 0;
    ASSERT_TRUE(first.listen([&] { ++firstShown; }));

    for (const QString& other : {prefsIn("portable"), prefsIn("home1", "Other.prefs")}) {
        SCOPED_TRACE(other.toStdString());
        SingleInstance own(other);
        EXPECT_FALSE(own.askRunningInstanceToShow());   // the first does not answer for it
        ASSERT_EQ(own.claim(0), SingleInstance::Claim::Run);
        int ownShown = 0;
        ASSERT_TRUE(own.listen([&] { ++ownShown; }));
        EXPECT_NE(SingleInstance::socketFor(other), SingleInstance::socketFor(prefs));
        SingleInstance again(other);
        EXPECT_EQ(again.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ownShown == 1; }, TestEnv::kPatienceMs));
    }
    // A start asks one instance, on its own file's name: none asked the first.
    EXPECT_EQ(firstShown, 0);
}

// The first start of all: the file does not exist yet, in the folder made
// for it.  The start claims it there; the socket is the one every later
// start finds, before and after the file is made.
TEST_F(SingleInstanceTest, AFileNotMadeYetIsClaimedInItsFolder)
{
    const QString path = dir.filePath("new/Veldrane/Abacor/Abacor.prefs");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    SingleInstance first(path);
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(first.listen([] {}));
    const QString socket = SingleInstance::socketFor(path);
    EXPECT_TRUE(socket.startsWith("abacor-"));

    prefsIn("new/Veldrane/Abacor");
    EXPECT_EQ(SingleInstance::socketFor(path), socket);
    SingleInstance second(path);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
}

// A preferences file that cannot be reached: no claim is made and nothing
// at all, no folder, no lock file beside a link.  The start runs (to say
// why it cannot go on), and answers a later start with the same file.
TEST_F(SingleInstanceTest, NothingIsMadeWhereTheFileCannotBeReached)
{
    QDir().mkpath(dir.filePath("loop"));
    ASSERT_TRUE(QFile::link("Abacor.prefs", dir.filePath("loop/Abacor.prefs")));
    ASSERT_TRUE(QFile::link("spin", dir.filePath("spin")));
    QDir().mkpath(dir.filePath("linked"));
    ASSERT_TRUE(QFile::link(dir.filePath("drive/Abacor/x.prefs"), dir.filePath("linked/Abacor.prefs")));
    const struct {
        const char* what;
        QString path;
    } files[] = {
        {"a folder that is missing", dir.filePath("new/Veldrane/Abacor/Abacor.prefs")},
        {"the file a link leads to, in a missing folder", dir.filePath("drive/Abacor/x.prefs")},
        {"a link into a missing folder", dir.filePath("linked/Abacor.prefs")},
        {"a link loop", dir.filePath("loop/Abacor.prefs")},
        {"a loop on the way", dir.filePath("spin/Abacor.prefs")},
    };
    const std::string before = everythingBelow(dir.path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        InstanceClaim claim(f.path);
        EXPECT_EQ(claim.take(), InstanceClaim::Lock::None);
        SingleInstance first(f.path);
        EXPECT_EQ(first.claim(0), SingleInstance::Claim::Run);
        int shown = 0;
        EXPECT_TRUE(first.listen([&] { ++shown; }));
        SingleInstance second(f.path);
        EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
        EXPECT_EQ(everythingBelow(dir.path()), before);
    }
}

// Nothing of the claim or the socket depends on the environment: starts
// whose environments differ in XDG_RUNTIME_DIR (a private one, another
// private one, one others may write to, a relative one, none at all, as
// after su or from cron) all find the instance that runs.
TEST_F(SingleInstanceTest, StartsInEveryEnvironmentFindTheRunningOne)
{
    const QString prefs = prefsIn("home1");
    const auto runtimeFolder = [&](const QString& name, QFile::Permissions permissions) {
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, permissions);
        return folder.toLocal8Bit();
    };
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct {
        const char* what;
        QByteArray runtime;   // empty: none
    } environments[] = {
        {"desktop session", runtimeFolder("runtime1", own)},
        {"none", QByteArray()},
        {"another session", runtimeFolder("runtime2", own)},
        {"shared with others", runtimeFolder("shared", own | QFile::WriteOther | QFile::WriteGroup)},
        {"relative", "relative/folder"},
    };
    qputenv("XDG_RUNTIME_DIR", environments[0].runtime);
    SingleInstance running(prefs);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    int shown = 0;
    ASSERT_TRUE(running.listen([&] { ++shown; }));

    for (const auto& e : environments) {
        SCOPED_TRACE(e.what);
        if (e.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", e.runtime);
        const int before = shown;
        SingleInstance later(prefs);
        EXPECT_EQ(later.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == before + 1; }, TestEnv::kPatienceMs));
    }
    // Nothing was made beside the file but its lock file, nor in any
    // runtime folder.
    EXPECT_EQ(QDir(QFileInfo(prefs).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Abacor.prefs", "Abacor.prefs.instance"}));
    EXPECT_TRUE(QDir(dir.filePath("runtime1")).isEmpty());
}

// A settings folder nothing can be written to: the claim is made all the
// same, on the lock file where one was made before, else on the folder
// (with the shared name), and a later start finds the running one.
TEST_F(SingleInstanceTest, AReadOnlyFolderIsClaimedAllTheSame)
{
    qunsetenv("XDG_RUNTIME_DIR");
    for (const bool lockFileMade : {false, true}) {
        SCOPED_TRACE(lockFileMade ? "lock file made before" : "no lock file");
        const QString prefs = prefsIn(lockFileMade ? "made" : "none");
        if (lockFileMade) {
            SingleInstance before(prefs);
            ASSERT_EQ(before.claim(0), SingleInstance::Claim::Run);
        }
        const UnwritableFolder folder(QFileInfo(prefs).path());
        if (!folder.refusesWrites())
            GTEST_SKIP() << "this file system lets root write to any folder";
        SingleInstance first(prefs);
        EXPECT_EQ(first.claim(0), SingleInstance::Claim::Run);
        int shown = 0;
        EXPECT_TRUE(first.listen([&] { ++shown; }));
        EXPECT_EQ(SingleInstance::socketFor(prefs) == SingleInstance::sharedSocketFor(prefs), !lockFileMade);
        SingleInstance second(prefs);
        EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
        EXPECT_EQ(QFileInfo::exists(InstanceClaim::lockFileFor(prefs)), lockFileMade);
    }
}

// The running instance moves a damaged file aside and makes a new one: the
// claim stays with the folder, and a later start still finds it.
TEST_F(SingleInstanceTest, TheClaimOutlivesTheFileMovedAsideAndMadeAnew)
{
    const QString prefs = prefsIn("home1");
    SingleInstance running(prefs);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen([] {}));
    ASSERT_TRUE(QFile::rename(prefs, prefs + ".damaged-20260101-120000"));
    prefsIn("home1");

    SingleInstance later(prefs);
    EXPECT_EQ(later.claim(0), SingleInstance::Claim::Shown);
}

// Of two starts, the one that claims the file runs; the other finds it
// claimed, asks the running one to show itself and does not run.  The claim
// ends with the instance, and the next start runs again.
TEST_F(SingleInstanceTest, OneStartAtATimeClaimsTheFile)
{
    const QString prefs = prefsIn("home1");
    auto first = std::make_unique<SingleInstance>(prefs);
    ASSERT_EQ(first->claim(0), SingleInstance::Claim::Run);
    int shown = 0;
    ASSERT_TRUE(first->listen([&] { ++shown; }));

    SingleInstance second(prefs);
    EXPECT_NE(second.claim(0), SingleInstance::Claim::Run);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
    EXPECT_FALSE(second.listen([] {}));   // the running one's socket stays
    SingleInstance third(prefs);
    EXPECT_TRUE(third.askRunningInstanceToShow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 2; }, TestEnv::kPatienceMs));

    first.reset();
    SingleInstance fourth(prefs);
    EXPECT_EQ(fourth.claim(0), SingleInstance::Claim::Run);
    EXPECT_TRUE(fourth.listen([] {}));
}

// A start that finds the file claimed by an instance that does not answer
// (still starting, or quitting) waits for it; when that one quits, the
// start takes the claim and runs.  The holder quits once the start has
// found the claim held while it waits: each try opens the lock file and
// closes it again.
TEST_F(SingleInstanceTest, AStartRunsWhenTheClaimingInstanceQuits)
{
    const QString prefs = prefsIn("home1");
    auto holder = std::make_unique<InstanceClaim>(prefs);
    ASSERT_EQ(holder->take(), InstanceClaim::Lock::Taken);
    SingleInstance start(prefs);
    ASSERT_EQ(start.claim(0), SingleInstance::Claim::Unreachable);   // held, and nobody answers

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(InstanceClaim::lockFileFor(prefs)).constData(), IN_CLOSE),
              0);
    bool tried = false;
    std::thread quitting([&] {
        pollfd event{watch, POLLIN, 0};
        tried = ::poll(&event, 1, TestEnv::kPatienceMs) == 1;
        holder.reset();
    });
    EXPECT_EQ(start.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Run);
    quitting.join();
    ::close(watch);
    EXPECT_TRUE(tried) << "the start never tried the claim while it was held";
}

// A process holds the claim and never answers (it hangs): the start gives
// up once its patience is spent and says so.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsUnreachable)
{
    const QString prefs = prefsIn("home1");
    auto holder = std::make_unique<InstanceClaim>(prefs);
    ASSERT_EQ(holder->take(), InstanceClaim::Lock::Taken);
    SingleInstance start(prefs);
    EXPECT_EQ(start.claim(200), SingleInstance::Claim::Unreachable);
    EXPECT_NE(start.claim(0), SingleInstance::Claim::Run);
    holder.reset();
    EXPECT_EQ(start.claim(0), SingleInstance::Claim::Run);
}

// The instance that stops listening (it is quitting) answers nobody: a
// later start waits for the claim instead of handing over to it.
TEST_F(SingleInstanceTest, AQuittingInstanceAnswersNobody)
{
    const QString prefs = prefsIn("home1");
    SingleInstance quitting(prefs);
    ASSERT_EQ(quitting.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(quitting.listen([] {}));
    quitting.stopListening();
    SingleInstance later(prefs);
    EXPECT_FALSE(later.askRunningInstanceToShow());
    EXPECT_EQ(later.claim(0), SingleInstance::Claim::Unreachable);
}

// The token cannot be left in the lock file (a write the disk refuses): the
// running one answers on the shared name, and a later start, finding no
// token, asks there.
TEST_F(SingleInstanceTest, WithoutATokenTheSharedNameIsUsed)
{
    const QString prefs = prefsIn("home1");
    {
        SingleInstance before(prefs);   // a token of an earlier run, which must not stay
        ASSERT_EQ(before.claim(0), SingleInstance::Claim::Run);
        ASSERT_TRUE(before.listen([] {}));
    }
    ASSERT_FALSE(InstanceClaim::tokenFor(prefs).isEmpty());
    SingleInstance running(prefs);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    int shown = 0;
    {
        const FileSizeLimit full(8);
        ASSERT_TRUE(running.listen([&] { ++shown; }));
    }
    EXPECT_EQ(QFileInfo(InstanceClaim::lockFileFor(prefs)).size(), 0);
    EXPECT_EQ(SingleInstance::socketFor(prefs), SingleInstance::sharedSocketFor(prefs));
    SingleInstance later(prefs);
    EXPECT_EQ(later.claim(0), SingleInstance::Claim::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
}

// A program started from Abacor (a browser opening a link) gets neither the
// claim nor the socket: once Abacor ends, the next start runs while that
// program still does.
TEST_F(SingleInstanceTest, NothingIsHandedOnToProgramsStartedFromHere)
{
    const QString prefs = prefsIn("home1");
    auto running = std::make_unique<SingleInstance>(prefs);
    ASSERT_EQ(running->claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running->listen([] {}));
    const QString socket = SingleInstance::socketFor(prefs);
    // The program says so once it runs, with what it was handed.
    int said[2];
    ASSERT_EQ(::pipe2(said, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, said[1], STDOUT_FILENO);
    char shell[] = "sh";
    char command[] = "-c";
    char script[] = "echo started; exec sleep infinity";
    char* arguments[] = {shell, command, script, nullptr};
    pid_t child = -1;
    ASSERT_EQ(::posix_spawnp(&child, "sh", &actions, nullptr, arguments, environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(said[1]);
    char line[16];
    EXPECT_GT(::read(said[0], line, sizeof line), 0);
    ::close(said[0]);
    running.reset();

    SingleInstance next(prefs);
    EXPECT_EQ(next.claim(0), SingleInstance::Claim::Run);
    QLocalSocket old;
    old.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    old.connectToServer(socket);
    EXPECT_FALSE(old.waitForConnected(500)) << "the program listens on the socket";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Another account does all it can against the user's calculator: it locks
// the settings folder, takes the shared socket name, the name a calculator
// that ran before listened on (anybody may read that in /proc/net/unix
// while it runs) and the name made from the file's device and inode, and
// tries to open the lock file.  The user's calculator still starts, and a
// later start still raises it.
TEST_F(SingleInstanceTest, AnotherAccountCannotKeepTheCalculatorFromStartingOrComingToTheFront)
{
    if (!OtherAccount::canStart())
        GTEST_SKIP() << "only root can run a process as another account";
    const QString prefs = prefsIn("home1");
    const ReachableByOthers reachable(dir.path(), QFileInfo(prefs).path());
    {
        SingleInstance before(prefs);
        ASSERT_EQ(before.claim(0), SingleInstance::Claim::Run);
        ASSERT_TRUE(before.listen([] {}));
    }
    const QString earlier = SingleInstance::socketFor(prefs);
    ASSERT_NE(earlier, SingleInstance::sharedSocketFor(prefs));
    const OtherAccount other(
        {QFileInfo(prefs).path(),
         InstanceClaim::lockFileFor(prefs),
         {SingleInstance::sharedSocketFor(prefs), earlier, OtherAccount::socketNamedForFile(prefs)},
         QString(),
         0});
    ASSERT_TRUE(other.started());
    if (!other.got().folderOpened)
        GTEST_SKIP() << OtherAccount::whyFolderIsOutOfReach(QFileInfo(prefs).path()).toStdString();
    EXPECT_TRUE(other.got().folderLocked);
    EXPECT_FALSE(other.got().fileOpened);
    EXPECT_EQ(other.got().socketsTaken, 3);

    SingleInstance running(prefs);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    int shown = 0;
    ASSERT_TRUE(running.listen([&] { ++shown; }));
    SingleInstance later(prefs);
    EXPECT_EQ(later.claim(0), SingleInstance::Claim::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
}

}   // namespace
