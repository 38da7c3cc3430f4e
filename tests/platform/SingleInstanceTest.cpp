// One running Abacor per settings file: the claim a start takes, the socket
// it looks for, and what a later start does, whatever its environment.
// Every test's settings file lies in a temporary folder of its own, so its
// key is its own: no test meets a running Abacor or a test of another build.

#include "platform/SingleInstance.h"
#include "FolderListing.h"
#include "TestEnv.h"
#include "UnwritableFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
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

    // A start with `prefs` runs and answers: a later one with it shows the
    // first.
    static void expectOneRunsAndAnswers(const QString& prefs)
    {
        SingleInstance running(prefs);
        ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
        int shown = 0;
        ASSERT_TRUE(running.listen([&] { ++shown; }));
        SingleInstance later(prefs);
        EXPECT_EQ(later.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
    }

    QTemporaryDir dir;
    QByteArray savedRuntime;
};

// A process of its own that holds the claim on `prefs` and answers nobody
// (it hangs), until it is destroyed.
class HungHolder {
public:
    explicit HungHolder(const QString& prefs)
    {
        int said[2];
        if (::pipe2(said, O_CLOEXEC) != 0)
            return;
        mProcess = ::fork();
        if (mProcess == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            SingleInstance held(prefs);
            const char claimed = held.claim(0) == SingleInstance::Claim::Run ? 'y' : 'n';
            (void)!::write(said[1], &claimed, 1);
            for (;;)
                ::pause();
        }
        ::close(said[1]);
        char claimed = 'n';
        mHolds = mProcess > 0 && ::read(said[0], &claimed, 1) == 1 && claimed == 'y';
        ::close(said[0]);
    }
    ~HungHolder()
    {
        if (mProcess <= 0)
            return;
        ::kill(mProcess, SIGKILL);
        ::waitpid(mProcess, nullptr, 0);
    }
    HungHolder(const HungHolder&) = delete;
    HungHolder& operator=(const HungHolder&) = delete;

    bool holds() const { return mHolds; }
    qint64 process() const { return mProcess; }

private:
    pid_t mProcess = -1;
    bool mHolds = false;
};

// The same file, reached through a link to its folder, through "..", a
// symbolic link and a hard link, meets the same claim.
TEST_F(SingleInstanceTest, TheSameFileRaisesTheRunningWindow)
{
    const QString prefs = prefsIn("home1");
    SingleInstance first(prefs);
    int shown = 0;
    ASSERT_TRUE(first.listen([&] { ++shown; }));

    ASSERT_TRUE(QFile::link(dir.filePath("home1"), dir.filePath("linked")));
    ASSERT_TRUE(QFile::link(prefs, dir.filePath("symbolic.prefs")));
    ASSERT_EQ(::link(QFile::encodeName(prefs).constData(), QFile::encodeName(dir.filePath("hard.prefs")).constData()),
              0);
    const QString paths[] = {prefs, dir.filePath("linked/Abacor.prefs"), dir.filePath("home1/../home1/Abacor.prefs"),
                             dir.filePath("symbolic.prefs"), dir.filePath("hard.prefs")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const int before = shown;
        SingleInstance second(path);
        EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == before + 1; }, TestEnv::kPatienceMs));
    }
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
        ASSERT_EQ(own.claim(0), SingleInstance::Claim::Run);
        int ownShown = 0;
        ASSERT_TRUE(own.listen([&] { ++ownShown; }));
        EXPECT_NE(SingleInstance::socketsFor(other), SingleInstance::socketsFor(prefs));
        SingleInstance again(other);
        EXPECT_EQ(again.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ownShown == 1; }, TestEnv::kPatienceMs));
    }
    // A start asks one instance, on its own file's key: none asked the first.
    EXPECT_EQ(firstShown, 0);
}

// The first start of all: the file does not exist yet, in the folder made
// for it.  The start claims it by its folder and name: a later start with
// that path finds it, before the file is made and once it is made but not
// claimed yet (the first is still making it), and one with another name in
// the folder runs its own.
TEST_F(SingleInstanceTest, AFileNotMadeYetIsClaimedByItsFolderAndName)
{
    const QString path = dir.filePath("new/Veldrane/Abacor/Abacor.prefs");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    SingleInstance first(path);
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(first.listen([] {}));

    SingleInstance second(path);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
    SingleInstance beside(dir.filePath("new/Veldrane/Abacor/Other.prefs"));
    EXPECT_EQ(beside.claim(0), SingleInstance::Claim::Run);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    prefsIn("new/Veldrane/Abacor");
    SingleInstance whileMade(path);
    EXPECT_EQ(whileMade.claim(0), SingleInstance::Claim::Shown);
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("hard.prefs")).constData()),
              0);
    SingleInstance throughAnotherName(dir.filePath("hard.prefs"));
    EXPECT_EQ(throughAnotherName.claim(0), SingleInstance::Claim::Shown);
}

// A preferences file whose folder cannot be reached: no claim is made and
// nothing at all below it; each start runs, to say why it cannot go on.  A
// link loop in an existing folder is claimed by that folder (nothing is
// made there either), so a later start finds the first.
TEST_F(SingleInstanceTest, NothingIsMadeWhereTheFileCannotBeReached)
{
    QDir().mkpath(dir.filePath("loop"));
    ASSERT_TRUE(QFile::link("Abacor.prefs", dir.filePath("loop/Abacor.prefs")));
    ASSERT_TRUE(QFile::link("spin", dir.filePath("spin")));
    const struct {
        const char* what;
        QString path;
        bool claimed;
    } files[] = {
        {"a folder that is missing", dir.filePath("new/Veldrane/Abacor/Abacor.prefs"), false},
        {"a loop on the way", dir.filePath("spin/Abacor.prefs"), false},
        {"a link loop", dir.filePath("loop/Abacor.prefs"), true},
    };
    const std::string before = everythingBelow(dir.path());
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(SingleInstance::keysFor(f.path).isEmpty(), !f.claimed);
        SingleInstance first(f.path);
        EXPECT_EQ(first.claim(0), SingleInstance::Claim::Run);
        EXPECT_EQ(first.listen([] {}), f.claimed);
        EXPECT_EQ(first.whyAlone(), QString());
        SingleInstance second(f.path);
        EXPECT_EQ(second.claim(0), f.claimed ? SingleInstance::Claim::Shown : SingleInstance::Claim::Run);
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
    // Nothing was made beside the file, nor in any runtime folder.
    EXPECT_EQ(QDir(QFileInfo(prefs).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Abacor.prefs"});
    EXPECT_TRUE(QDir(dir.filePath("runtime1")).isEmpty());
}

// A settings folder nothing can be written to: the claim is made all the
// same, and a later start finds the running one.  An old lock file left
// beside the file, held by a program of an earlier version, is ignored.
TEST_F(SingleInstanceTest, AReadOnlyFolderIsClaimedAllTheSame)
{
    const QString prefs = prefsIn("home1");
    QFile old(prefs + ".instance");
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(old.handle(), LOCK_EX | LOCK_NB), 0);
    const UnwritableFolder folder(QFileInfo(prefs).path());
    const std::string before = everythingBelow(dir.path());
    expectOneRunsAndAnswers(prefs);
    EXPECT_EQ(everythingBelow(dir.path()), before);
}

// The running instance moves a damaged file aside and makes a new one: once
// it claims again, a later start finds it through the new file's key.
TEST_F(SingleInstanceTest, TheClaimFollowsTheFileMovedAsideAndMadeAnew)
{
    const QString prefs = prefsIn("home1");
    SingleInstance running(prefs);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen([] {}));
    const QStringList before = SingleInstance::keysFor(prefs);
    ASSERT_TRUE(QFile::rename(prefs, prefs + ".damaged-20260101-120000"));
    prefsIn("home1");
    ASSERT_NE(SingleInstance::keysFor(prefs), before);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);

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
    EXPECT_EQ(third.claim(0), SingleInstance::Claim::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 2; }, TestEnv::kPatienceMs));

    first.reset();
    SingleInstance fourth(prefs);
    EXPECT_EQ(fourth.claim(0), SingleInstance::Claim::Run);
    EXPECT_TRUE(fourth.listen([] {}));
}

// A start that finds the file claimed by an instance that does not answer
// (still starting, or quitting) waits for it; when that one ends, the start
// takes the claim and runs.  The holder ends once the start has found the
// claim held while it waits: each try opens the lock file and closes it.
TEST_F(SingleInstanceTest, AStartRunsWhenTheClaimingInstanceQuits)
{
    const QString prefs = prefsIn("home1");
    auto holder = std::make_unique<HungHolder>(prefs);
    ASSERT_TRUE(holder->holds());
    SingleInstance start(prefs);
    ASSERT_EQ(start.claim(0), SingleInstance::Claim::Unreachable);   // held, and nobody answers

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(SingleInstance::lockFilesFor(prefs).value(0)).constData(),
                                  IN_CLOSE),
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
// up once its patience is spent, and knows that process from the lock file
// (its notice goes above that process's windows); once it has ended, the
// start runs.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsUnreachable)
{
    const QString prefs = prefsIn("home1");
    auto holder = std::make_unique<HungHolder>(prefs);
    ASSERT_TRUE(holder->holds());
    SingleInstance start(prefs);
    EXPECT_EQ(start.claim(200), SingleInstance::Claim::Unreachable);
    EXPECT_EQ(start.holderProcess(), holder->process());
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
    for (const QString& socket : SingleInstance::socketsFor(prefs))
        EXPECT_FALSE(QFileInfo::exists(socket)) << socket.toStdString();
    SingleInstance later(prefs);
    EXPECT_EQ(later.claim(0), SingleInstance::Claim::Unreachable);
    EXPECT_EQ(later.holderProcess(), qint64(::getpid()));
}

// A calculator killed while it listened leaves its socket behind, on which
// nobody answers: the next holder listens in its place, and a later start
// finds it.
TEST_F(SingleInstanceTest, ASocketLeftBehindIsListenedOnAnew)
{
    const QString prefs = prefsIn("home1");
    const QByteArray socket = QFile::encodeName(SingleInstance::socketsFor(prefs).value(0));
    ASSERT_FALSE(socket.isEmpty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socket.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket.constData(), size_t(socket.size()));
    ::unlink(socket.constData());
    const int left = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(socket)));
    expectOneRunsAndAnswers(prefs);
}

// Where the runtime folder's name is taken (here a file), no claim can be
// made: each start runs, and says why.
TEST_F(SingleInstanceTest, WithoutAFolderEachStartRunsAndSaysWhy)
{
    const QString prefs = prefsIn("home1");
    QDir().mkpath(dir.filePath("tmp"));
    QFile taken(dir.filePath("tmp/abacor-") + QString::number(::geteuid()));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    const RuntimeFolder none(::geteuid(), dir.filePath("run"), dir.filePath("tmp"));
    ASSERT_EQ(none.path(), QString());

    SingleInstance first(prefs, none);
    EXPECT_EQ(first.claim(0), SingleInstance::Claim::Run);
    EXPECT_FALSE(first.listen([] {}));
    SingleInstance second(prefs, none);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Run);
    EXPECT_EQ(second.whyAlone(), none.refusal());
    EXPECT_TRUE(second.whyAlone().startsWith(taken.fileName())) << second.whyAlone().toStdString();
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

    expectOneRunsAndAnswers(prefs);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}   // namespace
