// The cycles of the settings file's log.  Each cycle (from the log's start,
// or from a fold that emptied it, to the next) carries a mark that began
// from the state of the file it began from, so a log is taken in only
// beside that state: not beside a backup put back, nor beside the file as
// a session through another of its names left it.  A start that changes
// nothing writes nothing, and ordinary crashes, however long the session
// and however often its log was folded, are taken in without a word.

#include "PrefsFileKit.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kMem = QStringLiteral("Mem1");

QString setting(const QString& key) { return App::instance().GetPrefs(key, QStringLiteral("<none>")); }

// A session that presses M+ `times` times (the memory stored each time).
bool pressMemoryPlus(App& app, int times)
{
    for (int i = 1; i <= times; ++i)
        if (!app.SetPrefs(kMem, QString::number(i)))
            return false;
    return true;
}

bool renameProfile(Database& db, const QString& from, const QString& to)
{
    Statement rename = db.prepare(QStringLiteral("UPDATE Loans SET LoanName = ? WHERE LoanName = ?"));
    return rename.bind(1, to) && rename.bind(2, from) && rename.run() && db.changes() == 1;
}

bool removeProfile(Database& db, const QString& name)
{
    Statement remove = db.prepare(QStringLiteral("DELETE FROM Loans WHERE LoanName = ?"));
    return remove.bind(1, name) && remove.run() && db.changes() == 1;
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

struct Cycle {
    const char* what;
    // Makes the file and the log beside it; the folder of the settings
    // file's second name, where a case needs one.
    std::function<void(const QString& second)> make;
    bool own;               // the control: the file's own log, taken in
    long long profiles;     // after the start
    QString memory;         // the memory after the start; empty: whatever a fold left in the file
    QString firstProfile;   // the first profile by name
    QString gone;           // a profile that must not be there
};

TEST_F(PrefsFile, ALogThatBeganFromAnotherStateOfTheFileIsKeptAsideAndTheFileGoesOnWithoutIt)
{
    const QString backup = folder() + QStringLiteral("/../backup.prefs");
    const Cycle cases[] = {
        {"the file's own log, after a session that folded it twice",
         [](const QString&) {
             makeFileWithProfiles(300);
             ASSERT_TRUE(writeThenKill([](App& app) {
                 return renameProfile(app.DB, QStringLiteral("Loan 1"), QStringLiteral("Renamed 1")) &&
                        pressMemoryPlus(app, 2101);
             }));
         },
         true, 300, QStringLiteral("2101"), QStringLiteral("Loan 10"), QStringLiteral("Loan 1")},
        {"a backup taken during the session, put back after a crash",
         [&](const QString&) {
             makeFileWithProfiles(300);
             ASSERT_TRUE(
                 writeThenKill([&](App& app) { return copyFile(path(), backup) && pressMemoryPlus(app, 1101); }));
             ASSERT_TRUE(copyFile(backup, path()));
         },
         false, 300, QStringLiteral("<none>"), QStringLiteral("Loan 1"), QString()},
        {"a backup of the state the session began from, put back after a crash",
         [&](const QString&) {
             makeFileWithProfiles(300);
             ASSERT_TRUE(copyFile(path(), backup));
             ASSERT_TRUE(writeThenKill([](App& app) {
                 return renameProfile(app.DB, QStringLiteral("Loan 1"), QStringLiteral("Renamed 1")) &&
                        pressMemoryPlus(app, 1100);
             }));
             ASSERT_TRUE(copyFile(backup, path()));
         },
         false, 300, QStringLiteral("<none>"), QStringLiteral("Loan 1"), QStringLiteral("Renamed 1")},
        {"the file's log written through one name, the file changed through another since",
         [](const QString& second) {
             makeFileWithProfiles(10);
             ASSERT_EQ(::link(QFile::encodeName(path()).constData(),
                              QFile::encodeName(second + QStringLiteral("/Abacor.prefs")).constData()),
                       0);
             ASSERT_TRUE(writeThenKill([](App& app) { return pressMemoryPlus(app, 1100); }));
             App::setProgramFolderForTesting(second);
             App& app = App::instance();
             ASSERT_TRUE(app.Event_Open({"abacor", "/P"}));
             ASSERT_TRUE(removeProfile(app.DB, QStringLiteral("Loan 10")));
             app.DB.close();
             App::setProgramFolderForTesting(QString());
         },
         false, 9, QString(), QStringLiteral("Loan 1"), QStringLiteral("Loan 10")},
    };
    for (const Cycle& c : cases) {
        SetUp();
        QTemporaryDir second;
        ASSERT_TRUE(second.isValid());
        c.make(second.path());
        const auto before = folderContents(folder());
        ASSERT_GT(before.value(QStringLiteral("Abacor.prefs-wal")).size(), 0) << c.what << ": no log beside the file";
        const QString kept = path() + QStringLiteral(".damaged-20260203-040506");

        startFindingTheLog(c.own,
                           QStringLiteral("the log was not written on the file as it now lies: it began from another "
                                          "state of the file, or from another file)."),
                           kept, c.what);
        App& app = App::instance();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        if (!c.memory.isEmpty()) {
            EXPECT_EQ(setting(kMem), c.memory) << c.what;
        }
        const QStringList names = loanNames(app.DB);
        EXPECT_TRUE(names.contains(c.firstProfile)) << c.what;
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(names.contains(c.gone)) << c.what;
        }
        expectKeptAsideAndTheNextStartSilent(before, kept, c.own, c.profiles, c.what);
        QFile::remove(backup);
        TearDown();
    }
}

// ---- A start writes nothing the user did not ask for ----

// A tmpfs of `bytes` mounted on `folder` while it lives; only root may
// mount one, and a test that cannot says so and is skipped.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : mFolder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mMounted = ::mount("tmpfs", mFolder.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mMounted)
            mWhy = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (mMounted)
            ::umount2(mFolder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mMounted; }
    QString why() const { return mWhy; }

private:
    QByteArray mFolder;
    bool mMounted = false;
    QString mWhy;
};

// Fills the disk `filler` is made on, but for `left` bytes: enough for
// the log's index and a few pages of log.
void fillDiskBut(const QString& filler, qint64 left)
{
    QFile file(filler);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size() && file.flush()) {
    }
    file.close();
    ASSERT_TRUE(file.resize(qMax<qint64>(0, file.size() - left)));
}

struct FileState {
    QByteArray digest;
    qint64 modified = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST_F(PrefsFile, AStartThatChangesNothingLeavesTheFileAsItWasWithoutAWord)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk and writing past a file's permissions need root";
    const struct {
        const char* what;
        std::function<void()> make;   // the file as the start finds it
        long long profiles;
    } cases[] = {
        {"a file as the program leaves it", [] { makeFileWithProfiles(20); }, 20},
        {"a file the user made read-only",
         [] {
             makeFileWithProfiles(20);
             ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
         },
         20},
        {"a file on a nearly full disk",
         [] {
             makeFileWithProfiles(200);
             fillDiskBut(folder() + QStringLiteral("/../filler"), 36 * 1024);
         },
         200},
    };
    const QString home = QFileInfo(folder()).absolutePath();
    for (const auto& c : cases) {
        SetUp();
        const SmallDisk disk(home, 1024 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs could be mounted: " << disk.why().toStdString();
        QDir().mkpath(folder());
        c.make();
        const FileState before = stateOf(path());
        ASSERT_FALSE(before.digest.isEmpty()) << c.what;

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        EXPECT_EQ(dialogs->messageBoxes, QStringList())
            << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        EXPECT_EQ(stateOf(path()), before) << c.what << ": the start wrote to the file";
        app.DB.close();
        EXPECT_EQ(stateOf(path()), before) << c.what << ": the quit wrote to the file";
        TearDown();
    }
}

TEST_F(PrefsFile, OnANearlyFullDiskTheFirstWriteTheUserAskedForThatFailsIsTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString home = QFileInfo(folder()).absolutePath();
    const SmallDisk disk(home, 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs could be mounted: " << disk.why().toStdString();
    QDir().mkpath(folder());
    makeFileWithProfiles(200);
    fillDiskBut(home + QStringLiteral("/filler"), 36 * 1024);

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << dialogs->messageBoxes.join('|').toStdString();
    // A profile's worth of names on every page: more than the disk holds.
    App::UserWrites writes;
    bool stored = true;
    for (int i = 0; i < 200 && stored; ++i)
        stored = app.SetPrefs(QStringLiteral("Note%1").arg(i), QString(3000, QLatin1Char('n')));
    EXPECT_FALSE(writes.tell());
    ASSERT_EQ(dialogs->messageBoxes.size(), 1) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor could not write to Prefs table. Error: ")))
        << dialogs->messageBoxes[0].toStdString();
    app.DB.close();
}

// ---- Kills during ordinary use ----

// A session in a child process: M+ and profile edits in a loop, each
// reported on `out` once stored ("<memory> <profiles>\n"), until it is killed.
[[noreturn]] void ordinaryUse(int out, int round)
{
    App& app = App::instance();
    if (!app.Event_Open({"abacor"}))
        ::_exit(3);
    const long long start = app.GetPrefs(kMem, QStringLiteral("0")).toLongLong();
    long long profiles = loanCount(app.DB);
    for (long long i = 1;; ++i) {
        bool ok = app.SetPrefs(kMem, QString::number(start + i));
        if (ok && i % 7 == 0) {
            ok = addProfiles(app.DB, 1, QStringLiteral("Round %1 at %2").arg(round).arg(i));
            profiles += ok ? 1 : 0;
        }
        if (ok && i % 13 == 0)
            ok = app.DB.exec(QStringLiteral("UPDATE Loans SET LoanName = LoanName || '+' WHERE ID = "
                                            "(SELECT min(ID) FROM Loans)"));
        if (ok && i % 17 == 0 && profiles > 1) {
            ok = app.DB.exec(QStringLiteral("DELETE FROM Loans WHERE ID = (SELECT max(ID) FROM Loans)"));
            profiles -= ok ? 1 : 0;
        }
        if (!ok)
            ::_exit(4);
        const QByteArray line = QByteArray::number(start + i) + ' ' + QByteArray::number(profiles) + '\n';
        if (::write(out, line.constData(), size_t(line.size())) != line.size())
            ::_exit(5);
    }
}

TEST_F(PrefsFile, KillsDuringOrdinaryUseLeaveEveryStartSilentWithEveryRowKept)
{
    makeFileWithProfiles(50);
    // Sessions long and short: the longest fold the log several times.
    const int reports[] = {40, 1300, 5, 2600, 700, 3500, 1};
    for (int round = 0; round < int(sizeof reports / sizeof reports[0]); ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            ordinaryUse(pipeEnds[1], round);
        }
        ::close(pipeEnds[1]);
        // Killed wherever the session is once it has stored so much.
        QByteArray last;
        QByteArray pending;
        int seen = 0;
        char buffer[4096];
        while (seen < reports[round]) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, got);
            for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                last = pending.left(end);
                pending.remove(0, end + 1);
                ++seen;
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // What it reported up to its end.
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, got);
            for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                last = pending.left(end);
                pending.remove(0, end + 1);
            }
        }
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " ended on its own";
        ASSERT_GE(seen, reports[round]) << "round " << round;
        const QList<QByteArray> reported = last.split(' ');
        ASSERT_EQ(reported.size(), 2);

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << "round " << round;
        EXPECT_EQ(dialogs->messageBoxes, QStringList())
            << "round " << round << ": " << dialogs->messageBoxes.join('|').toStdString();
        // Every write reported stored is there; the one under way when the
        // kill came may be too.
        const long long memory = setting(kMem).toLongLong();
        EXPECT_TRUE(memory == reported[0].toLongLong() || memory == reported[0].toLongLong() + 1)
            << "round " << round << ": memory " << memory << ", reported " << reported[0].toStdString();
        EXPECT_LE(qAbs(loanCount(app.DB) - reported[1].toLongLong()), 1) << "round " << round;
        Statement check = app.DB.prepare(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.text(0), QStringLiteral("ok")) << "round " << round;
        check = Statement();
        app.DB.close();
        const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files, QStringList{QStringLiteral("Abacor.prefs")})
            << "round " << round << ": " << files.join(' ').toStdString();
    }
}

}   // namespace
