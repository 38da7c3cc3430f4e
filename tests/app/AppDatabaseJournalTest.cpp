// The settings file keeps SQLite's rollback journal.  A crash anywhere (a
// kill between changes, or at any write or sync of a commit, or at any
// system call of the first start) is followed by a start without a word,
// the file as it was before or after the change under way, nothing beside
// it.  A backup put back while the program is closed comes back as it was.
// A file of an earlier version, which kept a write-ahead log, is brought
// over once.  A start that changes nothing writes nothing, also on a disk
// with no room, and the first change the disk refuses is told.

#include "PrefsFileKit.h"

#include "OtherProgram.h"
#include "loans/profiles/LoanStore.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kMem = QStringLiteral("Mem1");

QString setting(const QString& key) { return App::instance().GetPrefs(key, QStringLiteral("<none>")); }

// What a start finds in the open database: the memory, the profiles, the
// settings the writer's actions change.
QString stateOf(App& app)
{
    QStringList parts{setting(kMem), QString::number(loanCount(app.DB))};
    for (const char* key : {"DecimalSymbol", "ThousandsSymbol", "CurrencySymbol", "TaxRate", "ArcCorners"})
        parts << setting(QString::fromLatin1(key));
    return parts.join(QLatin1Char('|'));
}

QString integrity(Database& db)
{
    Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    return check.next() ? check.text(0) : db.lastError();
}

// The files in the settings folder.
QStringList filesInFolder()
{
    return QDir(QFileInfo(App::defaultDatabasePath()).path()).entryList(QDir::Files | QDir::Hidden);
}

// The files in the settings folder that SQLite reads with the settings
// file: a journal that is not cold (SQLite leaves one whose first byte
// is zero, as a commit killed before it began to write it leaves it, for
// the next commit to take over), a log, its index.
QStringList readWithTheFile()
{
    QStringList files = filesInFolder();
    const QString journal = App::defaultDatabasePath() + QStringLiteral("-journal");
    if (readAll(journal).left(1) == QByteArray(1, '\0') || QFileInfo(journal).size() == 0)
        files.removeOne(QStringLiteral("Abacor.prefs-journal"));
    return files;
}

// A start after a crash: without a word (nothing more in `failures`), the
// file whole with its two tables, and once closed nothing beside it.  The
// state it found.
QString silentStart(FailureRecorder& failures, const char* what)
{
    App& app = App::instance();
    const QStringList before = failures.messageBoxes;
    if (!app.Event_Open({"abacor"})) {
        ADD_FAILURE() << what << ": the start failed: " << failures.messageBoxes.join('|').toStdString();
        return {};
    }
    EXPECT_EQ(failures.messageBoxes, before) << what << ": " << failures.messageBoxes.join('|').toStdString();
    EXPECT_EQ(integrity(app.DB), QStringLiteral("ok")) << what;
    Statement tables = app.DB.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    EXPECT_TRUE(tables.next() && tables.int64(0) == 2) << what;
    tables = Statement();
    const QString state = stateOf(app);
    app.DB.close();
    EXPECT_EQ(readWithTheFile(), QStringList{QStringLiteral("Abacor.prefs")}) << what;
    return state;
}

// ---- Kills at a system call (strace's fault injection) ----

// How a run of the settings writer under strace ended.
enum class Ended { Done, Killed, Failed };

struct WriterRun {
    Ended ended = Ended::Failed;
    QString said;
};

// The settings writer (settings_writer) doing `action` to the settings
// file, killed by strace at the `when`th call of `syscall`; `syscall`
// empty: the writer alone.
WriterRun runWriter(const QString& action, const QString& syscall = QString(), int when = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check of a sanitizer build cannot run under a tracer.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral(ABACOR_SETTINGS_WRITER), App::defaultDatabasePath(), action};
    QString program = arguments.takeFirst();
    if (!syscall.isEmpty()) {
        arguments = QStringList{QStringLiteral("-f"),
                                QStringLiteral("-qq"),
                                QStringLiteral("-o"),
                                QStringLiteral("/dev/null"),
                                QStringLiteral("-e"),
                                QStringLiteral("trace=") + syscall,
                                QStringLiteral("-e"),
                                QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(when),
                                program} +
                    arguments;
        program = QStandardPaths::findExecutable(QStringLiteral("strace"));
    }
    process.start(program, arguments);
    if (!process.waitForFinished(TestEnv::kPatienceMs)) {
        process.kill();
        process.waitForFinished();
        return {Ended::Failed, QStringLiteral("still running")};
    }
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {Ended::Done, said};
    // strace ends as its tracee did: killed by the same signal.
    if (process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGKILL)
        return {Ended::Killed, said};
    return {Ended::Failed, QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(said)};
}

bool straceRuns(QString* why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
        *why = QStringLiteral("strace is not installed");
        return false;
    }
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("strace")),
                {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (!probe.waitForFinished(TestEnv::kPatienceMs) || probe.exitCode() != 0) {
        *why = QStringLiteral("strace cannot trace here: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return false;
    }
    return true;
}

// The system calls a run of the writer makes, by name, as strace counts them.
QStringList syscallsOf(const QString& action)
{
    QTemporaryDir folder;
    const QString summary = folder.filePath(QStringLiteral("summary"));
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("strace")),
                  {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-c"), QStringLiteral("-o"), summary,
                   QStringLiteral(ABACOR_SETTINGS_WRITER), App::defaultDatabasePath(), action});
    process.waitForFinished(TestEnv::kPatienceMs);
    QStringList names;
    for (const QByteArray& line : readAll(summary).split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        // "% time seconds usecs/call calls [errors] syscall"
        if (columns.size() >= 5 && !columns.last().startsWith('-') && columns.last() != "syscall" &&
            columns.last() != "total")
            names << QString::fromLatin1(columns.last());
    }
    return names;
}

class SettingsFileKills : public PrefsFile {
protected:
    void SetUp() override
    {
        PrefsFile::SetUp();
        QString why;
        if (!straceRuns(&why))
            GTEST_SKIP() << why.toStdString();
    }
};

// Each commit of the writer's actions killed at each of its writes and
// syncs and at the deletion of its journal, which commits it.
TEST_F(SettingsFileKills, AKillAtAnyWriteOrSyncOfACommitLeavesTheStateBeforeOrAfterIt)
{
    makeFileWithProfiles(300);
    {
        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"}));
        ASSERT_TRUE(app.SetPrefs(kMem, QStringLiteral("5")));
        app.DB.close();
    }
    const QByteArray original = readAll(path());
    const auto putBack = [&] {
        for (const QString& name : filesInFolder())
            QFile::remove(folder() + QLatin1Char('/') + name);
        writeAll(path(), original);
    };
    const QString before = silentStart(*dialogs, "the file as made");
    for (const char* action : {"mplus", "import", "settings"}) {
        SCOPED_TRACE(action);
        putBack();
        const WriterRun whole = runWriter(QString::fromLatin1(action));
        ASSERT_EQ(whole.ended, Ended::Done) << whole.said.toStdString();
        const QString after = silentStart(*dialogs, action);
        ASSERT_NE(after, before);
        int kills = 0;
        for (const char* syscall : {"pwrite64", "fdatasync", "fsync", "unlink"}) {
            for (int when = 1;; ++when) {
                putBack();
                const WriterRun run = runWriter(QString::fromLatin1(action), QString::fromLatin1(syscall), when);
                ASSERT_NE(run.ended, Ended::Failed) << syscall << " " << when << ": " << run.said.toStdString();
                const std::string what = std::string(action) + " at " + syscall + " #" + std::to_string(when);
                const QString state = silentStart(*dialogs, what.c_str());
                EXPECT_TRUE(state == before || state == after) << what << ": " << state.toStdString();
                if (run.ended == Ended::Done) {
                    EXPECT_EQ(state, after) << what;
                    break;
                }
                ++kills;
            }
        }
        EXPECT_GE(kills, 4) << "the commit wrote, synced and deleted its journal";
    }
}

// The very first start, which makes the file, killed at each of its
// system calls in turn.
TEST_F(SettingsFileKills, AKillAtAnySystemCallOfTheFirstStartLeavesANewFileOrNone)
{
    const QStringList syscalls = syscallsOf(QStringLiteral("start"));
    ASSERT_TRUE(syscalls.contains(QStringLiteral("pwrite64"))) << syscalls.join(' ').toStdString();
    int kills = 0;
    for (const QString& syscall : syscalls) {
        for (int when = 1;; ++when) {
            for (const QString& name : filesInFolder())
                QFile::remove(folder() + QLatin1Char('/') + name);
            const WriterRun run = runWriter(QStringLiteral("start"), syscall, when);
            ASSERT_NE(run.ended, Ended::Failed) << qPrintable(syscall) << " " << when << ": " << run.said.toStdString();
            const std::string what = QStringLiteral("%1 #%2").arg(syscall).arg(when).toStdString();
            const QString state = silentStart(*dialogs, what.c_str());
            EXPECT_EQ(state, QStringLiteral("<none>|0|<none>|<none>|<none>|<none>|<none>")) << what;
            App& app = App::instance();
            ASSERT_TRUE(app.Event_Open({"abacor"}));
            EXPECT_EQ(setting(QStringLiteral("Version")), App::ShortVersion()) << what;
            app.DB.close();
            if (run.ended == Ended::Done)
                break;
            ++kills;
        }
    }
    EXPECT_GT(kills, 20);
}

// ---- Kills during ordinary use ----

enum : int { kReportMemory, kReportProfiles };

// A session in a child process: M+, profiles added, renamed and removed,
// the settings window's OK and a quit and a new start now and then, each
// reported on `out` once stored ("<memory> <profiles>\n"), until it is
// killed.
[[noreturn]] void ordinaryUse(int out, int round)
{
    App& app = App::instance();
    if (!app.Event_Open({"abacor"}))
        ::_exit(3);
    const long long start = app.GetPrefs(kMem, QStringLiteral("0")).toLongLong();
    long long profiles = loanCount(app.DB);
    for (long long i = 1;; ++i) {
        bool ok = app.SetPrefs(kMem, QString::number(start + i));
        if (ok && i % 3 == 0) {
            ok = addProfiles(app.DB, 1, QStringLiteral("Round %1 at %2").arg(round).arg(i));
            profiles += ok ? 1 : 0;
        }
        if (ok && i % 4 == 0)
            ok = app.DB.exec(QStringLiteral("UPDATE Loans SET LoanName = LoanName || '+' WHERE ID = "
                                            "(SELECT min(ID) FROM Loans)"));
        if (ok && i % 5 == 0 && profiles > 1) {
            ok = app.DB.exec(QStringLiteral("DELETE FROM Loans WHERE ID = (SELECT max(ID) FROM Loans)"));
            profiles -= ok ? 1 : 0;
        }
        if (ok && i % 6 == 0) {
            App::UserWrites asked;
            app.SetPrefs(QStringLiteral("TaxRate"), QString::number(i));
            app.SetPrefs(QStringLiteral("ArcCorners"), QString::number(i % 9));
            ok = asked.tell();
        }
        if (ok && i % 11 == 0) {
            app.Event_Close();
            ok = app.Event_Open({"abacor"});
        }
        if (!ok)
            ::_exit(4);
        const QByteArray line = QByteArray::number(start + i) + ' ' + QByteArray::number(profiles) + '\n';
        if (::write(out, line.constData(), size_t(line.size())) != line.size())
            ::_exit(5);
    }
}

TEST_F(PrefsFile, KillsDuringOrdinaryUseLeaveEveryStartSilentWithEveryChangeKept)
{
    makeFileWithProfiles(50);
    QRandomGenerator random(20261215);
    for (int round = 0; round < 120; ++round) {
        const int reports = 1 + int(random.bounded(30));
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
        const auto take = [&](bool counting) {
            for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                last = pending.left(end);
                pending.remove(0, end + 1);
                seen += counting ? 1 : 0;
            }
        };
        while (seen < reports) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, got);
            take(true);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // What it reported up to its end.
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, got);
            take(false);
        }
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " ended on its own";
        ASSERT_GE(seen, reports) << "round " << round;
        const QList<QByteArray> reported = last.split(' ');
        ASSERT_EQ(reported.size(), 2);

        const std::string what = "round " + std::to_string(round);
        const QStringList state = silentStart(*dialogs, what.c_str()).split(QLatin1Char('|'));
        ASSERT_GE(state.size(), 2);
        // Every change reported stored is there; the one under way when the
        // kill came may be too.
        const long long memory = state[kReportMemory].toLongLong();
        EXPECT_TRUE(memory == reported[0].toLongLong() || memory == reported[0].toLongLong() + 1)
            << what << ": memory " << memory << ", reported " << reported[0].toStdString();
        EXPECT_LE(qAbs(state[kReportProfiles].toLongLong() - reported[1].toLongLong()), 1) << what;
    }
}

// ---- Backups ----

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool renameProfile(Database& db, const QString& from, const QString& to)
{
    Statement rename = db.prepare(QStringLiteral("UPDATE Loans SET LoanName = ? WHERE LoanName = ?"));
    return rename.bind(1, to) && rename.bind(2, from) && rename.run() && db.changes() == 1;
}

bool pressMemoryPlus(App& app, int times)
{
    for (int i = 1; i <= times; ++i)
        if (!app.SetPrefs(kMem, QString::number(i)))
            return false;
    return true;
}

TEST_F(PrefsFile, ABackupPutBackWhileAbacorIsClosedComesBackAsItWas)
{
    const QString backup = folder() + QStringLiteral("/../backup.prefs");
    const struct {
        const char* what;
        std::function<void()> session;   // after the backup is taken
    } cases[] = {
        {"a session that quit",
         [] {
             App& app = App::instance();
             ASSERT_TRUE(app.Event_Open({"abacor"}));
             ASSERT_TRUE(renameProfile(app.DB, QStringLiteral("Loan 1"), QStringLiteral("Renamed 1")));
             ASSERT_TRUE(pressMemoryPlus(app, 300));
             app.DB.close();
         }},
        {"a session killed between changes",
         [] {
             ASSERT_TRUE(writeThenKill([](App& app) {
                 return renameProfile(app.DB, QStringLiteral("Loan 1"), QStringLiteral("Renamed 1")) &&
                        pressMemoryPlus(app, 300);
             }));
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        makeFileWithProfiles(300);
        ASSERT_TRUE(copyFile(path(), backup));
        c.session();
        ASSERT_TRUE(copyFile(backup, path()));
        const auto before = folderContents(folder());

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        EXPECT_EQ(dialogs->messageBoxes, QStringList())
            << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(setting(kMem), QStringLiteral("<none>")) << c.what;
        EXPECT_TRUE(loanNames(app.DB).contains(QStringLiteral("Loan 1"))) << c.what;
        EXPECT_FALSE(loanNames(app.DB).contains(QStringLiteral("Renamed 1"))) << c.what;
        EXPECT_EQ(folderContents(folder()), before) << c.what << ": nothing kept aside, nothing written";
        app.DB.close();
        QFile::remove(backup);
        TearDown();
    }
}

// ---- Another program's locks ----

// Another program that holds a read lock on the byte SQLite's writer takes
// (another account that may read the file can take one): SQLite then takes
// a journal beside the file for that program's, and does not play it
// back.  After a crash inside a commit, what the start reads is a write
// half done; it is not taken for damage: the file is read into memory as
// it was before that write, and left as it is until that program lets go.
TEST_F(PrefsFile, AJournalAnotherProgramKeepsFromBeingPlayedBackIsNotTakenForDamage)
{
    makeFileWithProfiles(300);
    ASSERT_TRUE(killedAfter([] {
        auto* db = new Database;   // never closed: killed with the commit half done
        return db->open(App::defaultDatabasePath(), false) &&
               db->exec(QStringLiteral("PRAGMA cache_size=1; BEGIN; DELETE FROM Loans WHERE ID % 3 = 0;"
                                       "UPDATE Loans SET LoanName = printf('%0900d', ID) WHERE ID % 3 = 1"));
    }));
    ASSERT_TRUE(Database::hasJournalToPlayBack(path()));
    {
        Database alone;
        ASSERT_FALSE(alone.openFileAlone(path()) && alone.quickCheck()) << "the file alone reads whole";
    }
    const auto before = folderContents(folder());
    // SQLite's lock bytes begin at 1 GiB: the writer's byte is the second.
    constexpr off_t kWritersByte = 0x40000001;
    const auto holder = holdingProgram([] {
        const int file = ::open(QFile::encodeName(App::defaultDatabasePath()).constData(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kWritersByte;
        lock.l_len = 1;
        return file >= 0 && ::fcntl(file, F_SETLK, &lock) == 0;
    });
    ASSERT_TRUE(holder->started());

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(
        QStringLiteral("Another program holds the settings file %1 as it writes to it").arg(path())))
        << dialogs->messageBoxes[0].toStdString();
    EXPECT_FALSE(app.savesSettings());
    EXPECT_EQ(loanCount(app.DB), 300);
    EXPECT_EQ(integrity(app.DB), QStringLiteral("ok"));
    app.DB.close();
    EXPECT_EQ(folderContents(folder()), before);

    EXPECT_TRUE(holder->stop());
    dialogs->messageBoxes.clear();
    EXPECT_EQ(silentStart(*dialogs, "once the other program let go").section(QLatin1Char('|'), 1, 1),
              QStringLiteral("300"));
}

// ---- An earlier version's file ----

// A file as an earlier version left it: in WAL mode, with the hidden row
// that tied its log to the file.
void makeEarlierFile()
{
    makeFileWithProfiles(20);
    Database db;
    ASSERT_TRUE(db.open(App::defaultDatabasePath(), false));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL;"
                                       "INSERT INTO Prefs (Key, Value) VALUES ('FILEMARK', ' 0123456789abcdef')")));
}

bool hasFileMark(Database& db)
{
    Statement mark = db.prepare(QStringLiteral("SELECT count(*) FROM Prefs WHERE Key = 'FILEMARK'"));
    return mark.next() && mark.int64(0) > 0;
}

TEST_F(PrefsFile, AnEarlierVersionsFileIsBroughtOverOnceAndWrittenNoMoreAtStarts)
{
    makeEarlierFile();
    // Its last session crashed: the log holds a change.
    ASSERT_TRUE(killedAfter([] {
        auto* db = new Database;   // never closed
        return db->open(App::defaultDatabasePath(), false) &&
               db->exec(QStringLiteral("UPDATE Prefs SET Value = 'after the crash' WHERE Key = 'SETTING7'"));
    }));
    ASSERT_GT(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);
    ASSERT_EQ(Database::headerOf(path()), Database::Header::WriteAheadLog);

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(setting(QStringLiteral("Setting7")), QStringLiteral("after the crash"));
    EXPECT_EQ(loanCount(app.DB), 20);
    EXPECT_EQ(app.DB.journalMode(), QStringLiteral("delete"));
    EXPECT_FALSE(hasFileMark(app.DB));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Abacor.prefs")});
    EXPECT_EQ(Database::headerOf(path()), Database::Header::RollbackJournal);
    app.DB.close();
    const auto brought = folderContents(folder());
    EXPECT_EQ(silentStart(*dialogs, "the start after"), QStringLiteral("<none>|20|<none>|<none>|<none>|<none>|<none>"));
    EXPECT_EQ(folderContents(folder()), brought);
}

// Brought over in two steps (the mode, then the hidden row): a start ended
// between them leaves the row, which the next start takes out.
TEST_F(PrefsFile, TheHiddenRowOfAnEarlierVersionGoesAlsoAfterAStartEndedMidway)
{
    makeEarlierFile();
    {
        Database db;
        ASSERT_TRUE(db.open(path(), false));
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        ASSERT_TRUE(hasFileMark(db));
    }
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList());
    EXPECT_FALSE(hasFileMark(app.DB));
    EXPECT_EQ(loanCount(app.DB), 20);
}

// Another program that holds the file in WAL mode keeps it so for the
// session: the start neither waits nor tells, and the session's changes
// are stored; the file comes over at a start without that program.
TEST_F(PrefsFile, AnEarlierVersionsFileAnotherProgramHoldsStaysAsItIsForTheSession)
{
    makeEarlierFile();
    Database other;
    ASSERT_TRUE(other.open(path(), false));
    ASSERT_EQ(other.journalMode(), QStringLiteral("wal"));

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(app.DB.busyWaits(), 0) << "the start waited for the other program";
    EXPECT_EQ(app.DB.journalMode(), QStringLiteral("wal"));
    EXPECT_TRUE(hasFileMark(app.DB));
    EXPECT_TRUE(app.SetPrefs(kMem, QStringLiteral("42")));
    app.DB.close();
    other.close();

    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList());
    EXPECT_EQ(setting(kMem), QStringLiteral("42"));
    EXPECT_EQ(app.DB.journalMode(), QStringLiteral("delete"));
    EXPECT_FALSE(hasFileMark(app.DB));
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

// Fills the disk `filler` is made on, but for `left` bytes.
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

FileState fileState(const QString& path)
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
        {"a file on a disk with no room left",
         [] {
             makeFileWithProfiles(200);
             fillDiskBut(folder() + QStringLiteral("/../filler"), 0);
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
        const FileState before = fileState(path());
        ASSERT_FALSE(before.digest.isEmpty()) << c.what;

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        EXPECT_EQ(dialogs->messageBoxes, QStringList())
            << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        // A profile's lock flag stored as it is, as the loan window stores
        // the one it shows.
        LoanStore store(app.DB);
        Statement first = app.DB.prepare(QStringLiteral("SELECT min(ID) FROM Loans"));
        ASSERT_TRUE(first.next());
        const qint64 id = first.int64(0);
        first = Statement();
        const DatabaseOutcome locked = store.setLocked(id, false);
        EXPECT_TRUE(locked.ok) << c.what << ": " << locked.notice.toStdString();
        EXPECT_EQ(fileState(path()), before) << c.what << ": the start wrote to the file";
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Abacor.prefs")}) << c.what;
        app.DB.close();
        EXPECT_EQ(fileState(path()), before) << c.what << ": the quit wrote to the file";
        TearDown();
    }
}

TEST_F(PrefsFile, OnAFullDiskTheFirstWriteTheUserAskedForIsToldWithTheSystemsWords)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString home = QFileInfo(folder()).absolutePath();
    const SmallDisk disk(home, 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs could be mounted: " << disk.why().toStdString();
    QDir().mkpath(folder());
    makeFileWithProfiles(200);
    fillDiskBut(home + QStringLiteral("/filler"), 0);

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << dialogs->messageBoxes.join('|').toStdString();
    App::UserWrites writes;
    EXPECT_FALSE(app.SetPrefs(QStringLiteral("TaxRate"), QStringLiteral("1.25")));
    EXPECT_FALSE(writes.tell());
    ASSERT_EQ(dialogs->messageBoxes.size(), 1) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(dialogs->messageBoxes[0], QStringLiteral("Abacor could not write to Prefs table. Error: database or "
                                                       "disk is full"));
    app.DB.close();
    // The file is as it was, and the next start, with room, is silent.
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("/filler")));
    dialogs->messageBoxes.clear();
    EXPECT_EQ(silentStart(*dialogs, "with room again").section(QLatin1Char('|'), 1, 1), QStringLiteral("200"));
}

}   // namespace
