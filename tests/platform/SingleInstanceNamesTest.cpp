// One running Abacor per preferences file, whatever names the file has: a
// hard link in another folder (another home, the portable file a link of the
// default one), one beside it, a symbolic link; and whatever another account
// does.  The running instance answers from an event loop of its own in
// another thread, as the program does from its own; the starts are made
// from the test's thread.

#include "platform/SingleInstance.h"
#include "OtherAccount.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

// An instance of the program that runs in a thread of its own, with an
// event loop: it claims `prefs`, answers later starts and counts how often
// it was asked to show itself.
class RunningElsewhere {
public:
    explicit RunningElsewhere(const QString& prefs)
    {
        mThread.start();
        mContext.moveToThread(&mThread);
        inThread([&] {
            mInstance = std::make_unique<SingleInstance>(prefs);
            mClaim = mInstance->claim(0);
            mListening = mInstance->listen([this] { ++mShown; });
        });
    }
    ~RunningElsewhere()
    {
        answer();
        QThread* here = QThread::currentThread();
        inThread([&] {
            mInstance.reset();
            mContext.moveToThread(here);
        });
        mThread.quit();
        mThread.wait();
    }
    RunningElsewhere(const RunningElsewhere&) = delete;
    RunningElsewhere& operator=(const RunningElsewhere&) = delete;

    // Runs `work` on the instance's thread and waits for it.
    void inThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&mContext, work, Qt::BlockingQueuedConnection);
    }
    // Keeps the instance's thread busy, answering nobody (as a program that
    // is still starting does), until answer().
    void keepBusy()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mBusy = true;
        bool entered = false;
        QMetaObject::invokeMethod(&mContext, [this, &entered] {
            std::unique_lock<std::mutex> busy(mMutex);
            entered = true;
            mChanged.notify_all();
            mChanged.wait(busy, [this] { return !mBusy; });
        });
        mChanged.wait(lock, [&entered] { return entered; });
    }
    void answer()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mBusy = false;
        }
        mChanged.notify_all();
    }
    bool runs() const { return mClaim == SingleInstance::Claim::Run && mListening; }
    int shown() const { return mShown; }
    SingleInstance& instance() { return *mInstance; }

private:
    QThread mThread;
    QObject mContext;
    std::unique_ptr<SingleInstance> mInstance;
    SingleInstance::Claim mClaim = SingleInstance::Claim::Unreachable;
    bool mListening = false;
    std::atomic<int> mShown{0};
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mBusy = false;
};

class SingleInstanceNames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A path below the temporary folder, its folder made.
    QString at(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }
    // A preferences file (its content plays no part).
    QString fileAt(const QString& name)
    {
        const QString path = at(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // `name`, made a second name of the file `file`.
    QString hardLink(const QString& file, const QString& name)
    {
        const QString path = at(name);
        EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()), 0)
            << name.toStdString();
        return path;
    }

    // `name`, made a symbolic link to the file `file`.
    QString symbolicLink(const QString& file, const QString& name)
    {
        const QString path = at(name);
        EXPECT_TRUE(QFile::link(file, path)) << name.toStdString();
        return path;
    }

    QTemporaryDir dir;
};

// A start through another name of the file the running instance uses does
// not run: the running one is asked to show itself, and says it has.
TEST_F(SingleInstanceNames, AStartThroughAnotherNameOfTheFileShowsTheRunningOne)
{
    const struct {
        const char* what;
        const char* running;
        const char* other;
        bool symbolic;
    } names[] = {
        {"another home", "home1/Abacor.prefs", "home2/Abacor.prefs", false},
        {"the portable file", "home/Veldrane/Abacor/Abacor.prefs", "program/Abacor.prefs", false},
        {"beside it", "beside/Abacor.prefs", "beside/Other.prefs", false},
        {"a symbolic link in another home", "home3/Abacor.prefs", "home4/Abacor.prefs", true},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        const QString prefs = fileAt(n.running);
        const QString other = n.symbolic ? symbolicLink(prefs, n.other) : hardLink(prefs, n.other);
        RunningElsewhere running(prefs);
        ASSERT_TRUE(running.runs());

        SingleInstance start(other);
        EXPECT_EQ(start.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
        EXPECT_EQ(running.shown(), 1);
        // The start let go of its own name's claim: a start through that
        // name asks again.
        SingleInstance again(other);
        EXPECT_EQ(again.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
        EXPECT_EQ(running.shown(), 2);
    }
}

// The running instance made the file after its start (a first start), and
// later made it anew (a damaged file moved aside): once it claims the file
// it now has, a start through another name of that file shows it, and so
// does one through another name of the file moved aside (its claim is kept).
TEST_F(SingleInstanceNames, TheFileMadeAfterTheStartIsClaimedOnceMade)
{
    const QString prefs = at("home/Abacor.prefs");
    RunningElsewhere running(prefs);
    ASSERT_TRUE(running.runs());
    fileAt("home/Abacor.prefs");
    SingleInstance::Claim claimed = SingleInstance::Claim::Unreachable;
    running.inThread([&] { claimed = running.instance().claim(0); });
    ASSERT_EQ(claimed, SingleInstance::Claim::Run);
    {
        SingleInstance start(hardLink(prefs, "other/Abacor.prefs"));
        EXPECT_EQ(start.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
    }

    ASSERT_TRUE(QFile::rename(prefs, prefs + ".damaged"));
    fileAt("home/Abacor.prefs");
    running.inThread([&] { claimed = running.instance().claim(0); });
    ASSERT_EQ(claimed, SingleInstance::Claim::Run);
    SingleInstance throughNew(hardLink(prefs, "new/Abacor.prefs"));
    EXPECT_EQ(throughNew.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
    SingleInstance throughOld(at("other/Abacor.prefs"));
    EXPECT_EQ(throughOld.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
    EXPECT_EQ(running.shown(), 3);
}

// The running instance is busy (still starting, on a slow machine) when a
// start through another name asks it to show itself: the start does not
// run, nor says that it does not answer, once its patience is spent; the
// running one shows itself once it gets to the request.
TEST_F(SingleInstanceNames, ABusyInstanceShowsItselfOnceItCan)
{
    const QString prefs = fileAt("home1/Abacor.prefs");
    const QString other = hardLink(prefs, "home2/Abacor.prefs");
    RunningElsewhere running(prefs);
    ASSERT_TRUE(running.runs());
    running.keepBusy();
    SingleInstance start(other);
    EXPECT_EQ(start.claim(0), SingleInstance::Claim::Shown);
    EXPECT_EQ(running.shown(), 0);
    running.answer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.shown() == 1; }, TestEnv::kPatienceMs));
}

// The running instance is quitting: it answers nobody, and keeps the claim
// on the file until it ends (it may still be writing it).  A start through
// another name does not run while it lives, and runs once it has ended.
TEST_F(SingleInstanceNames, AQuittingInstanceKeepsTheFileUntilItEnds)
{
    const QString prefs = fileAt("home1/Abacor.prefs");
    const QString other = hardLink(prefs, "home2/Abacor.prefs");
    auto running = std::make_unique<RunningElsewhere>(prefs);
    ASSERT_TRUE(running->runs());
    running->inThread([&] { running->instance().stopListening(); });

    SingleInstance start(other);
    EXPECT_NE(start.claim(0), SingleInstance::Claim::Run);
    EXPECT_EQ(running->shown(), 0);
    running.reset();
    EXPECT_EQ(start.claim(0), SingleInstance::Claim::Run);
}

// Another account that can reach both folders and read the file does all
// it can: it takes the file's flock and read locks on every byte of it,
// locks the lock file an earlier version left beside the file, and reaches
// for the user's runtime folder and the lock file and the socket of the
// file's key, which it cannot.  The user's calculator runs, and starts
// through either name show it.
TEST_F(SingleInstanceNames, AnotherAccountsLocksCostAStartNothing)
{
    if (!OtherAccount::canStart())
        GTEST_SKIP() << "only root can run a process as another account";
    const QString prefs = fileAt("home1/Abacor.prefs");
    const QString other = hardLink(prefs, "home2/Abacor.prefs");
    ASSERT_TRUE(QFile::setPermissions(prefs, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                                 QFile::ReadGroup | QFile::ReadOther));
    const ReachableByOthers reachableFirst(dir.path(), QFileInfo(prefs).path());
    const ReachableByOthers reachableSecond(dir.path(), QFileInfo(other).path());
    {
        SingleInstance earlier(prefs);
        ASSERT_EQ(earlier.claim(0), SingleInstance::Claim::Run);
        ASSERT_TRUE(earlier.listen([] {}));
    }
    QFile old(prefs + ".instance");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    old.close();
    OtherAccount::Moves moves;
    moves.fileToLock = prefs;
    moves.rangesToLock = {{0, 0}};
    moves.pathsToReach = QStringList{old.fileName(), QFileInfo(SingleInstance::lockFilesFor(prefs).value(0)).path()} +
                         SingleInstance::lockFilesFor(prefs) + SingleInstance::socketsFor(prefs);
    const OtherAccount squatter(moves);
    ASSERT_TRUE(squatter.started());
    if (!squatter.got().fileOpened)
        GTEST_SKIP() << OtherAccount::whyFolderIsOutOfReach(QFileInfo(prefs).path()).toStdString();
    ASSERT_TRUE(squatter.got().fileLocked);
    EXPECT_EQ(squatter.got().pathsReached, 1);   // the old lock file alone

    RunningElsewhere running(prefs);
    ASSERT_TRUE(running.runs());
    for (const QString& path : {prefs, other}) {
        SCOPED_TRACE(path.toStdString());
        const int before = running.shown();
        SingleInstance start(path);
        EXPECT_EQ(start.claim(TestEnv::kPatienceMs), SingleInstance::Claim::Shown);
        EXPECT_EQ(running.shown(), before + 1);
    }
}

}   // namespace
