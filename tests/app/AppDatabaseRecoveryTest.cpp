// The preference file when something is wrong with it: damaged, in a place
// that cannot be written, or written by another program at the same time.

#include "app/App.h"
#include "platform/Clock.h"

#include "FailureRecorder.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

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

// Names and contents of every file in a folder.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        out.insert(f.fileName(), readAll(f.absoluteFilePath()));
    return out;
}

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        failures.messageBoxes.clear();
        clock = &ManualClock::installNew();
        clock->wallClock = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
        App::instance().DB.close();
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
    void TearDown() override
    {
        App::instance().DB.close();
        QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(folder()).removeRecursively();
        Clock::install(nullptr);
    }

    static QString folder() { return QFileInfo(App::defaultDatabasePath()).absolutePath(); }
    static QString path() { return App::defaultDatabasePath(); }

    // A file as the program leaves it: its tables, a few settings and a loan
    // row, closed (so the write-ahead log is folded back into it).
    static void makeFile(const char* journalMode = "WAL")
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

    FailureRecorder failures;
    FailureRecorder* dialogs = &failures;
    ManualClock* clock = nullptr;
};

// ---- Damaged files ----

TEST_F(PrefsFile, ADamagedFileIsMovedAsideUnchangedAndANewOneStarts)
{
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"truncated", [](QByteArray b) { return b.left(b.size() / 2 + 100); }},
        {"random bytes over the Prefs table",
         [](QByteArray b) {
             for (int i = 4096; i < 8192 && i < b.size(); ++i)
                 b[i] = char(QRandomGenerator::global()->bounded(256));
             return b;
         }},
        {"header only", [](QByteArray b) { return b.left(100); }},
    };
    for (const auto& c : cases) {
        SetUp();
        makeFile();
        const QByteArray damaged = c.damage(readAll(path()));
        writeAll(path(), damaged);
        const QString moved = path() + QStringLiteral(".damaged-20260203-040506");

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        ASSERT_EQ(dialogs->messageBoxes.size(), 1) << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        const QString notice = dialogs->messageBoxes[0];
        EXPECT_TRUE(notice.contains(path())) << notice.toStdString();
        EXPECT_TRUE(notice.contains(moved)) << notice.toStdString();
        EXPECT_EQ(readAll(moved), damaged) << c.what;

        // A new file with its tables, ready for use.
        EXPECT_TRUE(app.savesSettings());
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Version"), QString()), App::ShortVersion());
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QStringLiteral("gone")), QStringLiteral("gone"));
        app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False"));
        EXPECT_EQ(dialogs->messageBoxes.size(), 1);
        app.DB.close();
        EXPECT_EQ(readAll(moved), damaged) << c.what;
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("Abacor.prefs"), QStringLiteral("Abacor.prefs.damaged-20260203-040506")}))
            << c.what;
        TearDown();
    }
}

TEST_F(PrefsFile, ASecondDamageTheSameSecondGetsItsOwnName)
{
    writeAll(path(), QByteArray("SQLite format 3") + '\0' + QByteArray(200, '\x7f'));
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.DB.close();
    writeAll(path(), QByteArray("SQLite format 3") + '\0' + QByteArray(300, '\x7f'));
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_TRUE(dialogs->messageBoxes[1].contains(QStringLiteral(".damaged-20260203-040506-2")));
    EXPECT_EQ(QFileInfo(path() + QStringLiteral(".damaged-20260203-040506")).size(), 216);
    EXPECT_EQ(QFileInfo(path() + QStringLiteral(".damaged-20260203-040506-2")).size(), 316);
}

TEST_F(PrefsFile, AFileThatIsNoDatabaseIsLeftAloneAndStartUpFails)
{
    const QByteArray text = QByteArray("my notes, not a database\n").repeated(200);
    writeAll(path(), text);
    EXPECT_FALSE(App::instance().Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")));
    EXPECT_EQ(readAll(path()), text);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("Abacor.prefs")});
}

TEST_F(PrefsFile, AWholeFileIsNotTouchedByTheCheck)
{
    makeFile();
    const auto before = folderContents(folder());
    ASSERT_TRUE(App::instance().Event_Open({"abacor"}));
    App::instance().DB.close();
    EXPECT_EQ(folderContents(folder()), before);
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

// ---- A file that cannot be written ----

TEST_F(PrefsFile, AReadOnlyFileIsReadAndTheSessionsChangesStayInMemory)
{
    for (const char* mode : {"WAL", "DELETE"}) {
        SetUp();
        makeFile(mode);
        const auto before = folderContents(folder());
        App& app = App::instance();
        ASSERT_TRUE(app.openDatabase(path(), false, App::Access::ReadOnly)) << mode;
        ASSERT_EQ(dialogs->messageBoxes,
                  QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())})
            << mode;
        EXPECT_FALSE(app.savesSettings());
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("value 7")) << mode;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("DecimalSymbol"), QString()), QStringLiteral(",")) << mode;

        for (int i = 0; i < 5; ++i)
            app.SetPrefs(QStringLiteral("Mem1"), QString::number(i));
        app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("changed"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Mem1"), QString()), QStringLiteral("4"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("changed"));
        EXPECT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Boat')")));
        EXPECT_EQ(dialogs->messageBoxes.size(), 1) << "no further messages";
        app.DB.close();
        EXPECT_EQ(folderContents(folder()), before) << mode << ": nothing beside the file, nothing in it";
        TearDown();
    }
}

// ---- A read-only folder after a crash ----

// The names in the Loans table, as the loan list shows them (by name).
QStringList loanNames(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT LoanName FROM Loans ORDER BY LoanName"));
    while (s.next())
        out << s.text(0);
    return out;
}

// Runs `write` on the file in a child process that is killed (SIGKILL) the
// moment it returns: nothing is closed, so nothing written is folded back
// into the file.  False when the child failed before its end.
bool writeThenKill(const std::function<bool(App&)>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        App& app = App::instance();
        if (!app.Event_Open({"abacor"}) || !write(app))
            ::_exit(3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PrefsFile, RowsInALogLeftByACrashAreReadFromAReadOnlyFolder)
{
    // The folder cannot be written in the second session.  Root writes
    // whatever the permissions say: there the read-only access stands in.
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        const char* journalMode;
        bool keepLogIndex;
    } cases[] = {
        {"write-ahead log with its index", "WAL", true},
        {"write-ahead log without its index", "WAL", false},
        {"rollback journal of a transaction cut short", "DELETE", false},
    };
    for (const auto& c : cases) {
        SetUp();
        makeFile(c.journalMode);
        const bool wal = QLatin1String(c.journalMode) == QLatin1String("WAL");
        ASSERT_TRUE(writeThenKill([&](App& app) {
            if (!wal && !app.DB.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
                return false;
            app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash"));
            for (const char* name : {"Boat", "House"}) {
                Statement add = app.DB.prepare(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, ?)"));
                if (!add.bind(1, QString::fromLatin1(name)) || !add.run())
                    return false;
            }
            if (wal)
                return true;
            // A transaction big enough to spill into the file before its
            // end, which the crash then leaves half-written.
            return app.DB.exec(
                QStringLiteral("PRAGMA cache_size=1; BEGIN;"
                               "INSERT INTO Loans (Locked, LoanName) "
                               "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                               "  SELECT 0, 'Uncommitted ' || printf('%0900d', i) FROM n;"));
        })) << c.what;
        const QString companion = path() + QLatin1String(wal ? "-wal" : "-journal");
        ASSERT_GT(QFileInfo(companion).size(), 0) << c.what << ": the crash left its " << companion.toStdString();
        if (!c.keepLogIndex)
            QFile::remove(path() + QStringLiteral("-shm"));
        const auto before = folderContents(folder());
        ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        App& app = App::instance();
        ASSERT_TRUE(app.openDatabase(path(), false, root ? App::Access::ReadOnly : App::Access::Probe)) << c.what;
        EXPECT_EQ(dialogs->messageBoxes,
                  QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())})
            << c.what;
        EXPECT_EQ(loanNames(app.DB),
                  (QStringList{QStringLiteral("Boat"), QStringLiteral("Car"), QStringLiteral("House")}))
            << c.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("after the crash")) << c.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting8"), QString()), QStringLiteral("value 8")) << c.what;
        app.DB.close();

        // The file and its log are left for the next session that can write
        // them; the log index of a crashed writer may be rebuilt in place.
        auto after = folderContents(folder());
        if (c.keepLogIndex)
            after[QStringLiteral("Abacor.prefs-shm")] = before.value(QStringLiteral("Abacor.prefs-shm"));
        EXPECT_EQ(after, before) << c.what;
        TearDown();
    }
}

TEST_F(PrefsFile, AFolderThatRefusesWritesIsFoundByItself)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root (the read-only open is tested above)";
    makeFile();
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes,
              QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())});
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False"));
    EXPECT_EQ(dialogs->messageBoxes.size(), 1);
}

TEST_F(PrefsFile, ADamagedFileThatCannotBeMovedStartsASessionInMemory)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    makeFile();
    const QByteArray damaged = readAll(path()).left(5000);
    writeAll(path(), damaged);
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(QStringLiteral("Settings cannot be saved in ")));
    EXPECT_FALSE(app.savesSettings());
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False"));
    app.DB.close();
    EXPECT_EQ(readAll(path()), damaged);
}

// ---- Another program writing ----

TEST_F(PrefsFile, AWriteWaitsForAnotherProgramsLock)
{
    makeFile();
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    std::atomic<bool> locked = false;
    std::thread other([&] {
        Database db;
        ASSERT_TRUE(db.open(path(), false));
        ASSERT_TRUE(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Prefs SET Value='other' WHERE Key='SETTING1'")));
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    });
    while (!locked)
        std::this_thread::yield();
    app.SetPrefs(QStringLiteral("Setting2"), QStringLiteral("mine"));
    other.join();
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting2"), QString()), QStringLiteral("mine"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QString()), QStringLiteral("other"));
}

TEST_F(PrefsFile, AWriteThatStillFailsIsReportedOncePerSession)
{
    makeFile();
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.DB.setBusyTimeout(20);
    Database other;
    ASSERT_TRUE(other.open(path(), false));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    for (int i = 0; i < 5; ++i)
        app.SetPrefs(QStringLiteral("Mem1"), QString::number(i));
    app.SetPrefs(QStringLiteral("NewKey"), QStringLiteral("x"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_EQ(dialogs->messageBoxes[0],
              QStringLiteral("Abacor could not write to Prefs table. Error: database is locked"));
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
    other.close();

    // The next session reports again.
    app.DB.close();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_TRUE(app.DB.exec(
        QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON Prefs BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    app.SetPrefs(QStringLiteral("A"), QStringLiteral("1"));
    app.SetPrefs(QStringLiteral("B"), QStringLiteral("1"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_EQ(dialogs->messageBoxes[1], QStringLiteral("Abacor could not write to Prefs table. Error: refused"));
}

// ---- Stored values ----

TEST_F(PrefsFile, AStoredNullReadsAsTheDefault)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Prefs (Key, Value) VALUES ('SHOWTAPE', NULL)")));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
    app.SetPrefs(QStringLiteral("ShowTape"), QString());
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QString())
        << "an empty text written is a value";
}

TEST_F(PrefsFile, AValueIsReadBackAsWrittenALeadingByteOrderMarkIncluded)
{
    const QChar bom(0xFEFF);
    const QString values[] = {
        QString(bom) + QStringLiteral("$"),
        QString(bom) + bom + QStringLiteral("1.5"),
        QString(bom),
        QStringLiteral("€") + bom,
    };
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    for (const QString& value : values) {
        app.SetPrefs(QStringLiteral("CurrencySymbol"), value);
        EXPECT_EQ(app.GetPrefs(QStringLiteral("CurrencySymbol"), QString()), value) << value.toStdString();
        // Writing back what was read changes nothing.
        app.SetPrefs(QStringLiteral("CurrencySymbol"), app.GetPrefs(QStringLiteral("CurrencySymbol"), QString()));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("CurrencySymbol"), QString()), value) << value.toStdString();
    }
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

}   // namespace
