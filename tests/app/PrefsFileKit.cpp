/*
 * Helpers shared by the settings-file tests. They read and write files byte for byte and give a
 * fixture that starts each test from an empty settings folder under a manual clock. They also
 * build settings files as the program closes them, read names and counts from the Loans table, and
 * simulate a crash by forking a child and killing it with SIGKILL once its work returns. The App
 * singleton lives across tests, so its database is closed before any folder is removed.
 * putForeignLog puts another database's write-ahead log beside a file.
 */
#include "PrefsFileKit.h"

#include "platform/Database.h"

#include <QTemporaryDir>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

// An unopenable file gives the marker text "<unreadable>" rather than an empty array, so a content
// comparison fails visibly instead of matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The ASSERT macros end the current test when the open or the full write fails. Truncate makes a
// shorter write replace a longer file whole.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden is added so files starting with a dot are also taken, and Files leaves out folders. QMap
// keeps names sorted, so two snapshots compare in a stable order.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        out.insert(f.fileName(), readAll(f.absoluteFilePath()));
    return out;
}

void PrefsFile::SetUp()
{
    // Each test starts with no recorded message boxes and a new manual clock whose wall time is
    // fixed, so times written into the file match on every run.
    failures.messageBoxes.clear();
    clock = &ManualClock::installNew();
    clock->wallClock = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
    // The App singleton outlives each test, so its database is closed before the folder holding
    // the file is removed.
    App::instance().DB.close();
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
}

void PrefsFile::TearDown()
{
    App::instance().DB.close();
    // Owner read, write and execute are given back first, so removeRecursively can list and delete
    // the folder even when a test took rights away from it.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(folder()).removeRecursively();
    Clock::install(nullptr);
}

void PrefsFile::makeFile(const char* journalMode)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // Forty settings, a decimal symbol of "," and one loan named Car are the known content later
    // tests look for after a reopen.
    for (int i = 0; i < 40; ++i)
        app.SetPrefs(QStringLiteral("Setting%1").arg(i), QStringLiteral("value %1").arg(i));
    app.SetPrefs(QStringLiteral("DecimalSymbol"), QStringLiteral(","));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Car')")));
    // The journal mode is set after the rows are in and just before the close, so the file is left
    // in the asked mode: DELETE by default, or WAL.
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
    // fork copies the whole parent, App::instance() included. The child works on its own copy
    // while the parent waits for it.
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code 3 marks a failed work(). On success the child kills itself with SIGKILL, so no
        // destructor, close or exit handler runs; _exit(4) follows in case the kill returns.
        if (!work())
            ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    // True only when fork succeeded, this child was reaped and it ended by SIGKILL. An exit with 3
    // or 4, or a fork that returned -1, gives false.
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
    // The recursive CTE counts i from 1 up to profiles. For example, 3 inserts Loan 1, Loan 2 and
    // Loan 3, with AmountFinanced 1000, 2000 and 3000, InterestRate 4.5 and Duration 36. A count
    // below 1 still inserts one row, because the anchor SELECT 1 always runs.
    ASSERT_TRUE(
        app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName, AmountFinanced, InterestRate, Duration) "
                                   "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   "  SELECT 0, 'Loan ' || i, 1000 * i, 4.5, 36 FROM n")
                        .arg(profiles)));
    app.DB.close();
}

bool addProfiles(Database& db, int count, const QString& prefix)
{
    // A fresh statement runs each row, so outside a transaction each insert commits alone. The
    // first failing bind or run returns false and keeps the rows added before it. For example,
    // prefix "New" with count 2 adds New 1 (1000) and New 2 (2000).
    for (int i = 1; i <= count; ++i) {
        Statement add =
            db.prepare(QStringLiteral("INSERT INTO Loans (Locked, LoanName, AmountFinanced) VALUES (0, ?, ?)"));
        if (!add.bind(1, QStringLiteral("%1 %2").arg(prefix).arg(i)) || !add.bind(2, 1000 * i) || !add.run())
            return false;
    }
    return true;
}

void putForeignLog(const QString& path, const QString& sql, bool withIndex)
{
    // The other database sits in a temporary folder that is removed when this function returns;
    // only the copies beside path remain.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString other = folder.filePath(QStringLiteral("other.sqlite"));
    Database db;
    ASSERT_TRUE(db.open(other, true));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL;") + sql)) << db.lastError().toStdString();
    // Taken while the connection is open: its close would fold the log in.
    ASSERT_GT(QFileInfo(other + QStringLiteral("-wal")).size(), 0);
    // Only the -wal file (and the -shm file) is copied, never the main file, so path gets a log
    // written for a different database.
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    if (withIndex) {
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-shm"), path + QStringLiteral("-shm")));
    }
}

// wal_autocheckpoint=0 stops SQLite from moving the log into the main file during the inserts, so
// all 50 rows stay in the -wal file.
const char* const kSmallForeignDatabase =
    "PRAGMA wal_autocheckpoint=0; CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT);"
    "INSERT INTO Items (Name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
    "  SELECT 'item ' || i FROM n;";
