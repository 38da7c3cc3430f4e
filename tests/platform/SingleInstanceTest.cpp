// One running Abacor per preferences file: the socket a start looks for,
// where it lies, and what a second start does.  Every test works in a
// folder of its own under the private home the test main made, so no test
// meets a running Abacor or a test of another build.

#include "platform/SingleInstance.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <cstdlib>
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
        runtime = dir.filePath("runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile(runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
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

    QTemporaryDir dir;
    QString runtime;
    QByteArray savedRuntime;
};

TEST_F(SingleInstanceTest, TheSameFileRaisesTheRunningWindow)
{
    const QString prefs = prefsIn("home1");
    SingleInstance first(SingleInstance::socketFor(prefs));
    EXPECT_FALSE(first.askRunningInstanceToShow());   // nobody runs yet
    int shown = 0;
    ASSERT_TRUE(first.listen([&] { ++shown; }));

    // The same file, reached through a link and through "..", is the same key.
    ASSERT_TRUE(QFile::link(dir.filePath("home1"), dir.filePath("linked")));
    for (const QString& path :
         {prefs, dir.filePath("linked/Abacor.prefs"), dir.filePath("home1/../home1/Abacor.prefs")}) {
        SingleInstance second(SingleInstance::socketFor(path));
        EXPECT_TRUE(second.askRunningInstanceToShow()) << path.toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 3; }, TestEnv::kPatienceMs));
}

TEST_F(SingleInstanceTest, AnotherFileStartsItsOwnProgram)
{
    SingleInstance first(SingleInstance::socketFor(prefsIn("home1")));
    int firstShown = 0;
    ASSERT_TRUE(first.listen([&] { ++firstShown; }));

    SingleInstance portable(SingleInstance::socketFor(prefsIn("portable")));
    EXPECT_FALSE(portable.askRunningInstanceToShow());
    int ownShown = 0;
    ASSERT_TRUE(portable.listen([&] { ++ownShown; }));
    SingleInstance again(SingleInstance::socketFor(prefsIn("portable")));
    EXPECT_TRUE(again.askRunningInstanceToShow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownShown == 1; }, TestEnv::kPatienceMs));
    QTest::qWait(50);
    EXPECT_EQ(firstShown, 0);
}

TEST_F(SingleInstanceTest, AFileNotMadeYetHasTheKeyItWillHave)
{
    const QString path = dir.filePath("new/Veldrane/Abacor/Abacor.prefs");
    const QString before = SingleInstance::socketFor(path);
    prefsIn("new/Veldrane/Abacor");
    EXPECT_EQ(SingleInstance::socketFor(path), before);
}

// The socket lies where only this user can make one: the private runtime
// folder, else the data folder; never a folder others may write to.
TEST_F(SingleInstanceTest, TheSocketLiesWhereOnlyThisUserCanMakeIt)
{
    const QString prefs = prefsIn("home1");
    EXPECT_EQ(QFileInfo(SingleInstance::socketFor(prefs)).path(), runtime);
    EXPECT_TRUE(QFileInfo(SingleInstance::socketFor(prefs)).fileName().startsWith("abacor-"));

    QFile(runtime).setPermissions(QFile::permissions(runtime) | QFile::WriteOther | QFile::WriteGroup);
    EXPECT_EQ(QFileInfo(SingleInstance::socketFor(prefs)).path(), QFileInfo(prefs).path());

    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(QFileInfo(SingleInstance::socketFor(prefs)).path(), QFileInfo(prefs).path());
    qputenv("XDG_RUNTIME_DIR", "relative/folder");
    EXPECT_EQ(QFileInfo(SingleInstance::socketFor(prefs)).path(), QFileInfo(prefs).path());
    qputenv("XDG_RUNTIME_DIR", dir.filePath("missing").toLocal8Bit());
    EXPECT_EQ(QFileInfo(SingleInstance::socketFor(prefs)).path(), QFileInfo(prefs).path());

    // Listening there works, and a second start finds it.
    SingleInstance first(SingleInstance::socketFor(prefs));
    ASSERT_TRUE(first.listen([] {}));
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::socketFor(prefs)));
    SingleInstance second(SingleInstance::socketFor(prefs));
    EXPECT_TRUE(second.askRunningInstanceToShow());
}

// Of two starts, the one that claims the file runs; the other finds it
// claimed, asks the running one to show itself and does not run.  The claim
// ends with the instance, and the next start runs again.
TEST_F(SingleInstanceTest, OneStartAtATimeClaimsTheFile)
{
    const QString socket = SingleInstance::socketFor(prefsIn("home1"));
    auto first = std::make_unique<SingleInstance>(socket);
    ASSERT_TRUE(first->claimOrShowRunning(0));
    int shown = 0;
    ASSERT_TRUE(first->listen([&] { ++shown; }));

    SingleInstance second(socket);
    EXPECT_FALSE(second.claimOrShowRunning(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, TestEnv::kPatienceMs));
    EXPECT_FALSE(second.listen([] {}));   // the running one's socket stays
    SingleInstance third(socket);
    EXPECT_TRUE(third.askRunningInstanceToShow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 2; }, TestEnv::kPatienceMs));

    first.reset();
    SingleInstance fourth(socket);
    EXPECT_TRUE(fourth.claimOrShowRunning(0));
    EXPECT_TRUE(fourth.listen([] {}));
}

// A start that finds the file claimed by an instance that never answers
// (still starting, or quitting) waits for it; when that one quits, the
// start takes the claim and runs.
TEST_F(SingleInstanceTest, AStartRunsWhenTheClaimingInstanceQuits)
{
    const QString socket = SingleInstance::socketFor(prefsIn("home1"));
    const int held = ::open(QFile::encodeName(socket + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::thread quitting([held] {
        QThread::msleep(300);
        ::close(held);
    });
    SingleInstance start(socket);
    EXPECT_TRUE(start.claimOrShowRunning(TestEnv::kPatienceMs));
    quitting.join();

    SingleInstance later(socket);
    EXPECT_FALSE(later.claimOrShowRunning(200));   // nobody answers: gives up
}

TEST_F(SingleInstanceTest, ASocketLeftByAProgramThatDiedIsTakenOver)
{
    const QString socket = SingleInstance::socketFor(prefsIn("home1"));
    {
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(socket);
    EXPECT_TRUE(first.claimOrShowRunning(0));
    EXPECT_TRUE(first.listen([] {}));
    SingleInstance second(socket);
    EXPECT_TRUE(second.askRunningInstanceToShow());
}

}   // namespace
