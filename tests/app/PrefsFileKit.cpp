#include "PrefsFileKit.h"

#include "platform/Database.h"

#include "FileSizeLimit.h"

#include <QTemporaryDir>

#include <csignal>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        out.insert(f.fileName(), readAll(f.absoluteFilePath()));
    return out;
}

void PrefsFile::SetUp()
{
    failures.messageBoxes.clear();
    clock = &ManualClock::installNew();
    clock->wallClock = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
    App::instance().DB.close();
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
}

void PrefsFile::TearDown()
{
    App::instance().DB.close();
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(folder()).removeRecursively();
    Clock::install(nullptr);
}

void PrefsFile::startFindingTheLog(bool ownLog, const QString& reason, const QString& kept, const char* what)
{
    ASSERT_TRUE(App::instance().Event_Open({"abacor"})) << what;
    const QString notices = dialogs->messageBoxes.join('|');
    if (ownLog) {
        EXPECT_EQ(dialogs->messageBoxes, QStringList()) << what << ": " << notices.toStdString();
        return;
    }
    EXPECT_EQ(dialogs->messageBoxes.size(), 1) << what << ": " << notices.toStdString();
    const QString notice = dialogs->messageBoxes.value(0);
    EXPECT_TRUE(notice.startsWith(
        QStringLiteral("The settings file %1 cannot be read with the log beside it (%2").arg(path(), reason)))
        << what << ": " << notice.toStdString();
    EXPECT_TRUE(notice.contains(kept + QStringLiteral("-wal"))) << what << ": " << notice.toStdString();
}

void PrefsFile::expectKeptAsideAndTheNextStartSilent(const QMap<QString, QByteArray>& before, const QString& kept,
                                                     bool ownLog, long long profiles, const char* what)
{
    App& app = App::instance();
    app.DB.close();
    if (!ownLog) {
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            EXPECT_EQ(readAll(kept + file.key().mid(QStringLiteral("Abacor.prefs").size())), file.value())
                << what << ": " << file.key().toStdString();
    }
    dialogs->messageBoxes.clear();
    ASSERT_TRUE(app.Event_Open({"abacor"})) << what;
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << what << ": " << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(loanCount(app.DB), profiles) << what;
}

void PrefsFile::makeFile(const char* journalMode)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    for (int i = 0; i < 40; ++i)
        app.SetPrefs(QStringLiteral("Setting%1").arg(i), QStringLiteral("value %1").arg(i));
    app.SetPrefs(QStringLiteral("DecimalSymbol"), QStringLiteral(","));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Car')")));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(journalMode))));
    app.DB.close();
}

QStringList loanNames(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT LoanName FROM Loans ORDER BY LoanName"));
    while (s.next())
        out << s.text(0);
    return out;
}

bool killedAfter(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!work())
            ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool writeThenKill(const std::function<bool(App&)>& write)
{
    return killedAfter([&] {
        App& app = App::instance();
        return app.Event_Open({"abacor"}) && write(app);
    });
}

long long loanCount(Database& db)
{
    Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM Loans"));
    return count.next() ? count.int64(0) : -1;
}

void makeFileWithProfiles(int profiles)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    for (int i = 0; i < 40; ++i)
        app.SetPrefs(QStringLiteral("Setting%1").arg(i), QStringLiteral("value %1").arg(i));
    ASSERT_TRUE(
        app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName, AmountFinanced, InterestRate, Duration) "
                                   "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   "  SELECT 0, 'Loan ' || i, 1000 * i, 4.5, 36 FROM n")
                        .arg(profiles)));
    app.DB.close();
}

bool addProfiles(Database& db, int count, const QString& prefix)
{
    for (int i = 1; i <= count; ++i) {
        Statement add =
            db.prepare(QStringLiteral("INSERT INTO Loans (Locked, LoanName, AmountFinanced) VALUES (0, ?, ?)"));
        if (!add.bind(1, QStringLiteral("%1 %2").arg(prefix).arg(i)) || !add.bind(2, 1000 * i) || !add.run())
            return false;
    }
    return true;
}

bool writeUntilTheFileGrows(const QString& path, const QString& sql)
{
    const rlim_t size = rlim_t(QFileInfo(path).size());
    const pid_t child = ::fork();
    if (child == 0) {
        auto* db = new Database;   // never closed: the kernel ends the process
        if (!db->open(path, false))
            ::_exit(3);
        std::signal(SIGXFSZ, SIG_DFL);
        const FileSizeLimit limit(size);
        if (!limit.isSet())
            ::_exit(4);
        db->exec(sql);
        ::_exit(5);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

namespace {

// From here on the kernel ends this process as it makes one of the calls
// `calls` (system call numbers).
bool endAtTheNext(std::initializer_list<int> calls)
{
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const auto count = std::uint8_t(calls.size());
    std::uint8_t left = count;
    for (const int call : calls)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), left--, 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    sock_fprog program{};
    program.len = static_cast<unsigned short>(filter.size());
    program.filter = filter.data();
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// ... as it deletes a file.
bool endAtTheNextDelete()
{
#ifdef __NR_unlink
    return endAtTheNext({__NR_unlink, __NR_unlinkat});
#else
    return endAtTheNext({__NR_unlinkat});
#endif
}

// ... as it asks for what it wrote to be on disk.
bool endAtTheNextSync() { return endAtTheNext({__NR_fsync, __NR_fdatasync, __NR_sync_file_range}); }

}   // namespace

bool writeUntilAFileIsDeleted(const QString& path, const QString& sql)
{
    const pid_t child = ::fork();
    if (child == 0) {
        auto* db = new Database;   // never closed: the kernel ends the process
        if (!db->open(path, false))
            ::_exit(3);
        if (!endAtTheNextDelete())
            ::_exit(4);
        db->exec(sql);
        ::_exit(5);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

namespace {

// A start in a child process that `endAtTheNext` sets to be ended by the
// kernel (SIGSYS) at a system call.
bool startEndedBy(bool (*endAtTheNext)())
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!endAtTheNext())
            ::_exit(4);
        App::instance().Event_Open({"abacor"});
        ::_exit(5);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

}   // namespace

bool startEndedAtTheFirstDelete() { return startEndedBy(endAtTheNextDelete); }

bool startEndedAtTheFirstSync() { return startEndedBy(endAtTheNextSync); }

void putForeignLog(const QString& path, const QString& sql, bool withIndex)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString other = folder.filePath(QStringLiteral("other.sqlite"));
    Database db;
    ASSERT_TRUE(db.open(other, true));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL;") + sql)) << db.lastError().toStdString();
    db.setCheckpointOnClose(false);
    db.close();
    ASSERT_GT(QFileInfo(other + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    if (withIndex) {
        ASSERT_TRUE(QFile::rename(other + QStringLiteral("-shm"), path + QStringLiteral("-shm")));
    }
}

const char* const kSmallForeignDatabase =
    "PRAGMA wal_autocheckpoint=0; CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT);"
    "INSERT INTO Items (Name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
    "  SELECT 'item ' || i FROM n;";
