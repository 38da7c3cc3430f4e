// One running Abacor per preferences file: the claim a start takes, the
// socket it looks for, and what a later start does, whatever its
// environment.  Every test works in a folder of its own under the private
// home the test main made; the socket's name comes from that folder, so no
// test meets a running Abacor or a test of another build.

#include "platform/SingleInstance.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    QString prefsIn(const QString& folder)
    {
        const QString path = dir.filePath(folder + "/Abacor.prefs");
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    // The claim on the folder of `prefs`, taken as another process would:
    // a lock on an open folder of its own.  -1 when it could not be taken.
    static int holdClaim(const QString& prefs)
    {
        const int folder =
            ::open(QFile::encodeName(QFileInfo(prefs).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) != 0) {
            ::close(folder);
            return -1;
        }
        return folder;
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

TEST_F(SingleInstanceTest, AnotherFileStartsItsOwnProgram)
{
    SingleInstance first(prefsIn("home1"));
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    int firstShown = 0;
    ASSERT_TRUE(first.listen([&] { ++firstShown; }));

    SingleInstance portable(prefsIn("portable"));
    EXPECT_FALSE(portable.askRunningInstanceToShow());
    ASSERT_EQ(portable.claim(0), SingleInstance::Claim::Run);
    int ownShown = 0;
    ASSERT_TRUE(portable.listen([&] { ++ownShown; }));
    SingleInstance again(prefsIn("portable"));
    EXPECT_EQ(again.claim(0), SingleInstance::Claim::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownShown == 1; }, TestEnv::kPatienceMs));
    QTest::qWait(50);
    EXPECT_EQ(firstShown, 0);
}

// The first start of all: neither the file nor its folder exists yet.  The
// start makes the folder and claims it; the socket is the one every later
// start finds, before and after the file is made.
TEST_F(SingleInstanceTest, AFileNotMadeYetIsClaimedThroughItsFolder)
{
    const QString path = dir.filePath("new/Veldrane/Abacor/Abacor.prefs");
    EXPECT_EQ(SingleInstance::socketFor(path), QString());
    SingleInstance first(path);
    ASSERT_EQ(first.claim(0), SingleInstance::Claim::Run);
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).isDir());
    const QString socket = SingleInstance::socketFor(path);
    EXPECT_TRUE(socket.startsWith("abacor-"));
    ASSERT_TRUE(first.listen([] {}));

    prefsIn("new/Veldrane/Abacor");
    EXPECT_EQ(SingleInstance::socketFor(path), socket);
    SingleInstance second(path);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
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

// A settings folder nobody may write to: the claim and the socket need
// nothing written there.
TEST_F(SingleInstanceTest, AReadOnlyFolderIsClaimedAllTheSame)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString prefs = prefsIn("home1");
    const QString folder = QFileInfo(prefs).path();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SingleInstance first(prefs);
    EXPECT_EQ(first.claim(0), SingleInstance::Claim::Run);
    EXPECT_TRUE(first.listen([] {}));
    SingleInstance second(prefs);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
// start takes the claim and runs.
TEST_F(SingleInstanceTest, AStartRunsWhenTheClaimingInstanceQuits)
{
    const QString prefs = prefsIn("home1");
    const int held = holdClaim(prefs);
    ASSERT_GE(held, 0);
    SingleInstance start(prefs);
    ASSERT_EQ(start.claim(0), SingleInstance::Claim::Unreachable);   // held, and nobody answers
    std::thread quitting([held] {
        QThread::msleep(200);
        ::close(held);
    });
    EXPECT_EQ(start.claim(60000), SingleInstance::Claim::Run);
    quitting.join();
}

// A process holds the claim and never answers (it runs as another user, or
// hangs): the start gives up once its patience is spent and says so.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsUnreachable)
{
    const QString prefs = prefsIn("home1");
    const int held = holdClaim(prefs);
    ASSERT_GE(held, 0);
    SingleInstance start(prefs);
    EXPECT_EQ(start.claim(200), SingleInstance::Claim::Unreachable);
    EXPECT_NE(start.claim(0), SingleInstance::Claim::Run);
    ::close(held);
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

}   // namespace
