// The preference file when something is wrong with it: damaged, in a place
// that cannot be written, or written by another program at the same time.

#include "PrefsFileKit.h"
#include "platform/DatabaseCheck.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---- Damaged files ----

TEST_F(PrefsFile, ADamagedFileIsMovedAsideUnchangedAndANewOneStarts)
{
    // Each case damages a freshly made file's bytes in its own way. All of them keep at least the
    // first 100 bytes, the SQLite header, so the program still sees a database to open.
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"truncated", [](QByteArray b) { return b.left(b.size() / 2 + 100); }},
        {"random bytes over the Prefs table",
         [](QByteArray b) {
             // Bytes from offset 4096 up to 8191 get random values from 0 to 255; the size bound
             // leaves the end of a shorter file as it is.
             for (int i = 4096; i < 8192 && i < b.size(); ++i)
                 b[i] = char(QRandomGenerator::global()->bounded(256));
             return b;
         }},
        {"header only", [](QByteArray b) { return b.left(100); }},
    };
    // SetUp is called for each case, since the whole table runs in one test, and TearDown closes
    // each round.
    for (const auto& c : cases) {
        SetUp();
        makeFile();
        // The damaged bytes are kept so that the aside copy can be compared with them byte for
        // byte, both now and after the session.
        const QByteArray damaged = c.damage(readAll(path()));
        writeAll(path(), damaged);
        // This is the aside name the program is expected to give: the file's path with a damaged
        // suffix.
        const QString moved = path() + QStringLiteral(".damaged-20260203-040506");

        App& app = App::instance();
        // Damage does not stop the start: the file is moved aside and a new one is made.
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        // There must be exactly one notice, and it must name both where the file was and where it
        // now lies.
        ASSERT_EQ(dialogs->messageBoxes.size(), 1) << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        const QString notice = dialogs->messageBoxes[0];
        EXPECT_TRUE(notice.contains(path())) << notice.toStdString();
        EXPECT_TRUE(notice.contains(moved)) << notice.toStdString();
        EXPECT_EQ(readAll(moved), damaged) << c.what;

        // A new file with its tables, ready for use.
        EXPECT_TRUE(app.savesSettings());
        // A new file carries the program's short version under Version, while the old file's
        // settings, such as Setting1, now read as the default.
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Version"), QString()), App::ShortVersion());
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QStringLiteral("gone")), QStringLiteral("gone"));
        // Writing works in the new file and adds no second notice.
        app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False"));
        EXPECT_EQ(dialogs->messageBoxes.size(), 1);
        app.DB.close();
        EXPECT_EQ(readAll(moved), damaged) << c.what;
        // Only the new file and the aside copy remain. QDir sorts by name by default, so the order
        // is fixed.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("Abacor.prefs"), QStringLiteral("Abacor.prefs.damaged-20260203-040506")}))
            << c.what;
        TearDown();
    }
}

// Two damaged files met within the same second would get the same aside name, so the second one
// gets a -2 suffix.
TEST_F(PrefsFile, ASecondDamageTheSameSecondGetsItsOwnName)
{
    // The 15 characters of SQLite's header text plus a zero byte make 16 bytes, and 200 filler
    // bytes give the 216 checked below; the second file, with 300 filler bytes, gives 316.
    writeAll(path(), QByteArray("SQLite format 3") + '\0' + QByteArray(200, '\x7f'));
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // Closed so that the second start opens the rewritten file afresh.
    app.DB.close();
    writeAll(path(), QByteArray("SQLite format 3") + '\0' + QByteArray(300, '\x7f'));
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_TRUE(dialogs->messageBoxes[1].contains(QStringLiteral(".damaged-20260203-040506-2")));
    // The sizes tell the two copies apart, so each aside name is shown to hold its own damaged
    // file.
    EXPECT_EQ(QFileInfo(path() + QStringLiteral(".damaged-20260203-040506")).size(), 216);
    EXPECT_EQ(QFileInfo(path() + QStringLiteral(".damaged-20260203-040506-2")).size(), 316);
}

// Without SQLite's header text the file is not taken as a damaged database. It is left untouched
// and the start fails instead.
TEST_F(PrefsFile, AFileThatIsNoDatabaseIsLeftAloneAndStartUpFails)
{
    const QByteArray text = QByteArray("my notes, not a database\n").repeated(200);
    writeAll(path(), text);
    // Nothing is moved aside and nothing new is made: the start returns false with one open
    // notice.
    EXPECT_FALSE(App::instance().Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")));
    EXPECT_EQ(readAll(path()), text);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("Abacor.prefs")});
}

// A first start whose new file cannot be made whole (the disk refuses its
// writes past a point) says so and leaves nothing of it behind: no half-made
// file, nor the log, its index or a journal made for it.
TEST_F(PrefsFile, ANewFileThatCannotBeMadeWholeLeavesNothingBehind)
{
    // Each limit lets the new file reach a different point before writes fail. 64 bytes stops
    // within the first 4096 bytes; the others are one, two and four times 4096.
    for (const rlim_t limit : {rlim_t(64), rlim_t(4096), rlim_t(8192), rlim_t(16384)}) {
        SCOPED_TRACE("a disk that takes " + std::to_string(limit) + " bytes of a file");
        // Each limit starts from an empty folder with no earlier notices.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        dialogs->messageBoxes.clear();
        {
            // Held in its own block, so the limit applies to the start only and not to the checks
            // after it.
            const FileSizeLimit full(limit);
            ASSERT_TRUE(full.isSet());
            EXPECT_FALSE(App::instance().Event_Open({"abacor"}));
        }
        ASSERT_EQ(dialogs->messageBoxes.size(), 1);
        EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor could not create")))
            << dialogs->messageBoxes[0].toStdString();
        // Hidden is included so that no leftover of any name escapes the check.
        const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList()) << left.join(QLatin1Char(' ')).toStdString();
    }
}

// Checking a sound file must leave every file in the folder byte for byte as it was.
TEST_F(PrefsFile, AWholeFileIsNotTouchedByTheCheck)
{
    makeFile();
    const auto before = folderContents(folder());
    EXPECT_EQ(DatabaseCheck::of(path()).verdict, DatabaseCheck::Verdict::Sound);
    EXPECT_EQ(folderContents(folder()), before);
    // The start that follows moves only the file's owner mark on.
    ASSERT_TRUE(App::instance().Event_Open({"abacor"}));
    // The start still sees the file's contents: its one profile, Car, and its Setting7.
    EXPECT_EQ(loanNames(App::instance().DB), QStringList{QStringLiteral("Car")});
    EXPECT_EQ(App::instance().GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("value 7"));
    App::instance().DB.close();
    // A whole file gives no notice at all.
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

// ---- A file that cannot be written ----

TEST_F(PrefsFile, AReadOnlyFileIsReadAndTheSessionsChangesStayInMemory)
{
    // Both journal modes are run, so a read-only open is shown to make no -wal or -shm in one mode
    // and no -journal in the other.
    for (const char* mode : {"WAL", "DELETE"}) {
        SetUp();
        makeFile(mode);
        const auto before = folderContents(folder());
        App& app = App::instance();
        // Read-only access is asked for directly, so this case does not rest on the folder's
        // permissions.
        ASSERT_TRUE(app.openDatabase(path(), false, App::Access::ReadOnly)) << mode;
        // There is one notice, and it names the folder with native separators.
        ASSERT_EQ(dialogs->messageBoxes,
                  QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())})
            << mode;
        EXPECT_FALSE(app.savesSettings());
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("value 7")) << mode;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("DecimalSymbol"), QString()), QStringLiteral(",")) << mode;

        // Five writes to Mem1 and a changed Setting7 are held for the session, and each reads back
        // with its last value.
        for (int i = 0; i < 5; ++i)
            app.SetPrefs(QStringLiteral("Mem1"), QString::number(i));
        app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("changed"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Mem1"), QString()), QStringLiteral("4"));
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("changed"));
        // A direct insert into Loans succeeds as well, without a second notice.
        EXPECT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Boat')")));
        EXPECT_EQ(dialogs->messageBoxes.size(), 1) << "no further messages";
        app.DB.close();
        // Equal contents show that no companion file appeared and the file itself was not written.
        EXPECT_EQ(folderContents(folder()), before) << mode << ": nothing beside the file, nothing in it";
        TearDown();
    }
}

// ---- A read-only folder after a crash ----

TEST_F(PrefsFile, RowsInALogLeftByACrashAreReadFromAReadOnlyFolder)
{
    // The folder cannot be written in the second session.  Root writes
    // whatever the permissions say: there the read-only access stands in.
    const bool root = geteuid() == 0;
    // Each case leaves a different trace after the crash: a log with its index, a log alone, or a
    // hot rollback journal.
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
        // The session runs in a process that is killed once the writes return, so nothing is
        // closed or checkpointed.
        ASSERT_TRUE(writeThenKill([&](App& app) {
            // The rollback cases switch the session's connection to DELETE before writing, so the
            // crash leaves a -journal rather than a -wal.
            if (!wal && !app.DB.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
                return false;
            app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash"));
            for (const char* name : {"Boat", "House"}) {
                Statement add = app.DB.prepare(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, ?)"));
                if (!add.bind(1, QString::fromLatin1(name)) || !add.run())
                    return false;
            }
            // In WAL mode the committed rows sit only in the log when the process dies. In
            // rollback mode a further transaction follows: 400 names of 900 digits, about 360 KB
            // against a one-page cache, reach the file before a commit that never comes.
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
        // The companion must be nonempty, or the case would not read through it at all.
        const QString companion = path() + QLatin1String(wal ? "-wal" : "-journal");
        ASSERT_GT(QFileInfo(companion).size(), 0) << c.what << ": the crash left its " << companion.toStdString();
        // Without -shm the reader has to do without the log's index.
        if (!c.keepLogIndex)
            QFile::remove(path() + QStringLiteral("-shm"));
        const auto before = folderContents(folder());
        // The owner may read and enter the folder, but cannot make, remove or rename files in it.
        ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        App& app = App::instance();
        // Root ignores the permissions, so ReadOnly stands in for it; everyone else uses Probe and
        // must get the same single notice.
        ASSERT_TRUE(app.openDatabase(path(), false, root ? App::Access::ReadOnly : App::Access::Probe)) << c.what;
        EXPECT_EQ(dialogs->messageBoxes,
                  QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())})
            << c.what;
        // Car comes from the made file, and Boat and House from the crashed session; none of the
        // 400 uncommitted rows appears.
        EXPECT_EQ(loanNames(app.DB),
                  (QStringList{QStringLiteral("Boat"), QStringLiteral("Car"), QStringLiteral("House")}))
            << c.what;
        // Setting7 reads as committed before the crash, and Setting8 as the file was made.
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("after the crash")) << c.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting8"), QString()), QStringLiteral("value 8")) << c.what;
        app.DB.close();

        // The file and its log are left for the next session that can write
        // them; the log index of a crashed writer may be rebuilt in place.
        auto after = folderContents(folder());
        // The index may be rebuilt in place, so its bytes are taken from before; every other file
        // must be unchanged.
        if (c.keepLogIndex)
            after[QStringLiteral("Abacor.prefs-shm")] = before.value(QStringLiteral("Abacor.prefs-shm"));
        EXPECT_EQ(after, before) << c.what;
        TearDown();
    }
}

// With no access flag given, the start itself notices that the folder cannot be written.
TEST_F(PrefsFile, AFolderThatRefusesWritesIsFoundByItself)
{
    // Root writes past the permission bits, so for root the folder would not refuse anything.
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root (the read-only open is tested above)";
    makeFile();
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes,
              QStringList{QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())});
    // The write is kept for the session and adds no second notice.
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False"));
    EXPECT_EQ(dialogs->messageBoxes.size(), 1);
}

// A damaged file cannot be moved aside in a read-only folder, so the session runs in memory and
// the file keeps its damaged bytes.
TEST_F(PrefsFile, ADamagedFileThatCannotBeMovedStartsASessionInMemory)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    makeFile();
    // The first 5000 bytes of the made file.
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

// ---- A log beside the file ----

// The journal of another database's transaction, cut short by a crash after
// part of it reached that database's file, put beside `path` as its journal.
void putForeignJournal(const QString& path)
{
    // The temporary folder goes away when the function returns, and the journal is moved out of it
    // before that.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString other = folder.filePath(QStringLiteral("other.sqlite"));
    // The first row is committed. Then 400 names of 900 digits spill past a one-page cache into
    // the file inside an open transaction, and the kill leaves its journal hot.
    ASSERT_TRUE(killedAfter([&] {
        // Open when the child is killed: closing it would roll back.
        auto* db = new Database;
        return db->open(other, true) &&
               db->exec(QStringLiteral(
                   "PRAGMA journal_mode=DELETE; CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT);"
                   "INSERT INTO Items (Name) VALUES ('first'); PRAGMA cache_size=1; BEGIN;"
                   "INSERT INTO Items (Name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                   "  SELECT printf('%0900d', i) FROM n;"));
    }));
    // A nonempty journal shows the kill came after some of it was written.
    ASSERT_GT(QFileInfo(other + QStringLiteral("-journal")).size(), 0);
    // Under the settings file's journal name, the journal now lies beside a file it was not
    // written for.
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
}

// A big database: most of it folded into its file, its last changes (its
// schema among them) in the log.  Its schema fills more than the first
// page, so that read with the settings file the schema itself is damaged.
QString bigForeignDatabase()
{
    // 3000 rows of 200-digit notes make the file large.
    QString sql = QStringLiteral(
        "CREATE TABLE Archive (ID INTEGER PRIMARY KEY, Note TEXT);"
        "INSERT INTO Archive (Note) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
        "  SELECT printf('%0200d', i) FROM n;");
    // Sixty tables of twenty text columns each make a schema too large to fit on the first page.
    QStringList columns;
    for (int c = 0; c < 20; ++c)
        columns << QStringLiteral("Column%1 TEXT").arg(c);
    for (int t = 0; t < 60; ++t)
        sql += QStringLiteral("CREATE TABLE Table%1 (ID INTEGER PRIMARY KEY, %2);")
                   .arg(t)
                   .arg(columns.join(QStringLiteral(", ")));
    // TRUNCATE folds everything so far into the file and empties the log. With automatic
    // checkpoints off, the new table and the update of every seventh row, 428 of the 3000, stay in
    // the log.
    return sql + QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;"
                                "CREATE TABLE Extra (x); UPDATE Archive SET Note = 'changed' WHERE ID % 7 = 0;");
}
// A small database folded into its file but for its last change, which
// touches its first page only: read with the settings file, it is whole.
const char* const kFoldedForeignDatabase =
    "CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT);"
    "INSERT INTO Items (Name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
    "  SELECT 'item ' || i FROM n;"
    "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0; PRAGMA user_version=5;";
// Each case puts another database's log or journal beside a file of the test's own profiles. The
// start must set both aside together, go on with the file's own rows, and be silent on the next
// start.
TEST_F(PrefsFile, AnotherDatabasesLogIsKeptAsideWithTheFileAndTheFileGoesOnWithoutIt)
{
    // companions lists the suffixes of the files each case puts beside the settings file.
    const struct {
        const char* what;
        int profiles;
        std::function<void()> putLog;
        QStringList companions;
    } cases[] = {
        {"the log of a big database, with its index",
         3000,
         [] { putForeignLog(path(), bigForeignDatabase(), true); },
         {"-wal", "-shm"}},
        {"the log of a small database of one table, without its index",
         300,
         [] { putForeignLog(path(), QString::fromLatin1(kSmallForeignDatabase), false); },
         {"-wal"}},
        {"the log of a database's last change, which is whole with the file",
         3000,
         [] { putForeignLog(path(), QString::fromLatin1(kFoldedForeignDatabase), false); },
         {"-wal"}},
        {"the journal of another database's transaction cut short",
         300,
         [] { putForeignJournal(path()); },
         {"-journal"}},
    };
    for (const auto& c : cases) {
        SetUp();
        makeFileWithProfiles(c.profiles);
        c.putLog();
        const auto before = folderContents(folder());
        // The folder must hold the file and exactly the case's companions, no more.
        ASSERT_EQ(before.size(), c.companions.size() + 1) << c.what;
        const QString kept = path() + QStringLiteral(".damaged-20260203-040506");
        QMap<QString, QByteArray> keptBefore;
        // The empty suffix stands for the file itself. For a case with -wal, the map expects the
        // aside name, and the aside name plus -wal, holding the bytes the file and its log had.
        for (const QString& suffix : QStringList{QString()} + c.companions)
            keptBefore.insert(QFileInfo(kept).fileName() + suffix,
                              before.value(QStringLiteral("Abacor.prefs") + suffix));

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        // There must be one notice, naming every kept copy by its full path.
        ASSERT_EQ(dialogs->messageBoxes.size(), 1) << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        const QString notice = dialogs->messageBoxes[0];
        EXPECT_TRUE(notice.startsWith(
            QStringLiteral("The settings file %1 cannot be read with the log beside it (").arg(path())))
            << notice.toStdString();
        for (const QString& name : keptBefore.keys())
            EXPECT_TRUE(notice.contains(folder() + QLatin1Char('/') + name)) << c.what << ": " << notice.toStdString();

        // The profiles and settings of the file, and nothing of the log.
        EXPECT_TRUE(app.savesSettings());
        // The file's own profiles and Setting7 are read, and nothing that the log held.
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("value 7")) << c.what;
        // A setting written now must be found by the next start.
        app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
        app.DB.close();

        // What was kept is what lay there before, byte for byte.
        auto after = folderContents(folder());
        // take drops the live file from the map, and that file must be nonempty; what remains must
        // be exactly the kept copies.
        EXPECT_GT(after.take(QStringLiteral("Abacor.prefs")).size(), 0);
        EXPECT_EQ(after, keptBefore) << c.what;
        // The next start finds the file as the session left it.
        dialogs->messageBoxes.clear();
        ASSERT_TRUE(app.Event_Open({"abacor"}));
        EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False")) << c.what;
        TearDown();
    }
}

// A log left by the file's own session is folded in without a notice, and nothing is set aside.
TEST_F(PrefsFile, ALogOfItsOwnIsReadAndFoldedIn)
{
    makeFile();
    // Setting7 and Boat are committed in the log when the process is killed.
    ASSERT_TRUE(writeThenKill([](App& app) {
        app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash"));
        return app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Boat')"));
    }));
    ASSERT_GT(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(loanNames(app.DB), (QStringList{QStringLiteral("Boat"), QStringLiteral("Car")}));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("after the crash"));
    app.DB.close();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("Abacor.prefs")})
        << "the log is folded into the file, and nothing is set aside";
    // Opened alone, the file holds both profiles, so the rows were folded into the file itself.
    Database alone;
    ASSERT_TRUE(alone.openFileAlone(path()));
    EXPECT_EQ(loanNames(alone), (QStringList{QStringLiteral("Boat"), QStringLiteral("Car")}));
}

// A file cut down to its header, with the log and index a crash left beside it, goes aside as
// three copies.
TEST_F(PrefsFile, ADamagedFileGoesAsideWithItsLogAndTheLogsIndex)
{
    makeFile();
    ASSERT_TRUE(writeThenKill([](App& app) {
        return app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Boat')"));
    }));
    // Only the first 100 bytes, SQLite's header, are kept.
    writeAll(path(), readAll(path()).left(100));
    const auto before = folderContents(folder());
    // QMap keys come out sorted, so this also checks that exactly these three files lie there.
    ASSERT_EQ(before.keys(), (QStringList{QStringLiteral("Abacor.prefs"), QStringLiteral("Abacor.prefs-shm"),
                                          QStringLiteral("Abacor.prefs-wal")}));

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    const QString moved = path() + QStringLiteral(".damaged-20260203-040506");
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    const QString notice = dialogs->messageBoxes[0];
    // The empty suffix is the file itself. Each copy must be named in the notice and hold the
    // bytes it had.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_TRUE(notice.contains(moved + QLatin1String(suffix))) << notice.toStdString();
        EXPECT_EQ(readAll(moved + QLatin1String(suffix)), before.value(QStringLiteral("Abacor.prefs") + suffix))
            << suffix;
    }
    // A new file was started: Setting1 reads as the default.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QStringLiteral("new")), QStringLiteral("new"));
}

// In a folder that cannot be written, a foreign log is neither read nor moved. The notice says
// both things, and the file's own 300 profiles are read.
TEST_F(PrefsFile, AnotherDatabasesLogInAFolderThatCannotBeWrittenIsNotRead)
{
    const bool root = geteuid() == 0;
    makeFileWithProfiles(300);
    putForeignLog(path(), QString::fromLatin1(kSmallForeignDatabase), false);
    const auto before = folderContents(folder());
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    App& app = App::instance();
    // Root ignores the permissions, so it gets ReadOnly instead of Probe.
    ASSERT_TRUE(app.openDatabase(path(), false, root ? App::Access::ReadOnly : App::Access::Probe));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    const QString notice = dialogs->messageBoxes[0];
    EXPECT_TRUE(notice.contains(QStringLiteral("cannot be read with the log beside it"))) << notice.toStdString();
    // The read-only part comes last, after the part about the log.
    EXPECT_TRUE(notice.endsWith(QStringLiteral("Settings cannot be saved in ") + QDir::toNativeSeparators(folder())))
        << notice.toStdString();
    EXPECT_EQ(loanCount(app.DB), 300);
    app.DB.close();
    // Nothing was moved and nothing was made.
    EXPECT_EQ(folderContents(folder()), before);
}

// ---- Another program writing ----

TEST_F(PrefsFile, AWriteWaitsForAnotherProgramsLock)
{
    makeFile();
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // The start sets the program's own busy timeout, which the test raises next.
    EXPECT_EQ(app.DB.busyTimeout(), App::kBusyTimeoutMs);
    // Long enough that no machine is too slow for the wait below.
    app.DB.setBusyTimeout(TestEnv::kPatienceMs);
    Database other;
    ASSERT_TRUE(other.open(path(), false));
    // The other connection takes the write lock and changes Setting1 before the program writes.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Prefs SET Value='other' WHERE Key='SETTING1'")));
    // The other program lets go once the write waits for it, or once the
    // write is over without having waited (which fails below).
    std::atomic<bool> written = false;
    std::atomic<bool> committed = false;
    // The thread waits until the program's write counts a busy wait, the write is over, or
    // patience runs out. Then it commits and frees the lock.
    std::thread otherProgram([&] {
        const QDeadlineTimer patience(TestEnv::kPatienceMs);
        while (app.DB.busyWaits() == 0 && !written && !patience.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        committed = other.exec(QStringLiteral("COMMIT"));
    });
    // This blocks in the busy wait until the other connection commits.
    app.SetPrefs(QStringLiteral("Setting2"), QStringLiteral("mine"));
    written = true;
    otherProgram.join();
    ASSERT_TRUE(committed);
    // Exactly one wait is counted for the one held lock.
    EXPECT_EQ(app.DB.busyWaits(), 1) << "the write waited for the lock";
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting2"), QString()), QStringLiteral("mine"));
    // The other program's commit is seen as well.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QString()), QStringLiteral("other"));
}

TEST_F(PrefsFile, AWriteThatKeepsFailingIsReportedOnce)
{
    makeFile();
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // 20 ms keeps each failing write short.
    app.DB.setBusyTimeout(20);
    Database other;
    ASSERT_TRUE(other.open(path(), false));
    // The lock is held for the writes below: six writes fail, yet only one notice is given, and it
    // names the file.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    for (int i = 0; i < 5; ++i)
        app.SetPrefs(QStringLiteral("Mem1"), QString::number(i));
    app.SetPrefs(QStringLiteral("NewKey"), QStringLiteral("x"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_EQ(dialogs->messageBoxes[0],
              QStringLiteral("Abacor could not write to Prefs table. Error: database is locked\n\n"
                             "Another program is using the settings file %1: settings changed while it does are "
                             "not saved.")
                  .arg(path()));
    // Released and closed, so the second session starts with no other holder.
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
    other.close();

    // The next session reports again.
    app.DB.close();
    // A new session tells again, even though the first session already told a failure.
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // The trigger makes every insert into Prefs abort with refused. A and B both fail, and the
    // session gives one notice, the second in all.
    ASSERT_TRUE(app.DB.exec(
        QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON Prefs BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    app.SetPrefs(QStringLiteral("A"), QStringLiteral("1"));
    app.SetPrefs(QStringLiteral("B"), QStringLiteral("1"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    // This notice carries only the error text, with no line about another program.
    EXPECT_EQ(dialogs->messageBoxes[1], QStringLiteral("Abacor could not write to Prefs table. Error: refused"));
}

TEST_F(PrefsFile, AFileHeldByAnotherProgramCostsOneWaitAndOneNoticePerHold)
{
    makeFile();
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // Only the first write of a hold waits its 50 ms, so after five writes the busy count is 1.
    app.DB.setBusyTimeout(50);
    Database other;
    ASSERT_TRUE(other.open(path(), false));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    for (int i = 0; i < 5; ++i)
        app.SetPrefs(QStringLiteral("Setting%1").arg(i), QStringLiteral("while held"));
    EXPECT_EQ(app.DB.busyWaits(), 1);
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(QStringLiteral("settings changed while it does are not saved")));
    // Setting1 keeps its made value, as the notice warned.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QString()), QStringLiteral("value 1")) << "as the notice says";

    // Once the other program lets go, writes are saved, and a later hold
    // is waited for again and told again: settings are lost once more.
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
    // Once the lock is gone, a write is stored at once.
    EXPECT_TRUE(app.SetPrefs(QStringLiteral("Setting1"), QStringLiteral("free")));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting1"), QString()), QStringLiteral("free"));
    // A new hold costs one more wait and one more notice, word for word the same as the first.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    app.SetPrefs(QStringLiteral("Setting2"), QStringLiteral("held again"));
    app.SetPrefs(QStringLiteral("Setting3"), QStringLiteral("held again"));
    EXPECT_EQ(app.DB.busyWaits(), 2);
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_EQ(dialogs->messageBoxes[1], dialogs->messageBoxes[0]);

    // What the user asks to store meanwhile fails at once, and is told.
    App::UserWrites asked;
    EXPECT_FALSE(app.SetPrefs(QStringLiteral("TaxRate"), QStringLiteral("1.25")));
    EXPECT_FALSE(asked.tell());
    EXPECT_EQ(app.DB.busyWaits(), 2);
    ASSERT_EQ(dialogs->messageBoxes.size(), 3);
    EXPECT_EQ(dialogs->messageBoxes[2], dialogs->messageBoxes[0]);
    // The hold ends before the test does.
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
}

// ---- A disk that refuses writes ----

// While the file size limit holds, every write of the log fails in the
// kernel, as on a full disk.
constexpr rlim_t kFullDisk = 64;
// The prefix of every notice about a failed write.
const QString kWriteFailure = QStringLiteral("Abacor could not write to Prefs table. Error: ");

TEST_F(PrefsFile, TheProgramsOwnWritesAreToldOncePerSpellOfFailures)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // A write is stored before the limit, so the spell of failures begins inside the block.
    ASSERT_TRUE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("1")));
    {
        const FileSizeLimit full(kFullDisk);
        ASSERT_TRUE(full.isSet());
        // Three failures on two keys give one notice.
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("2")));
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("3")));
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("4")));
    }
    // The notice joins SQLite's disk I/O error with the system's text for a file that is too
    // large.
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    // SQLite's words and the system's reason.
    EXPECT_EQ(dialogs->messageBoxes[0].toStdString(),
              (kWriteFailure + QStringLiteral("disk I/O error: ") + qt_error_string(EFBIG)).toStdString());

    // A write stored ends the spell: the next failure is told again.
    EXPECT_TRUE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("5")));
    {
        // After a stored write, the next failure starts a new spell and is told again.
        const FileSizeLimit full(kFullDisk);
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("6")));
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("7")));
    }
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_TRUE(dialogs->messageBoxes[1].startsWith(kWriteFailure));

    // What was told lost is lost, what was stored is there on the next start.
    app.DB.close();
    // Mem1 has the last stored value, 5; NumDecimals was never stored and reads as the default.
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Mem1"), QString()), QStringLiteral("5"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("<none>")), QStringLiteral("<none>"));
}

// An action of the user (the settings window's OK) is told each time one
// of its writes fails, also when the notice of the program's own writes
// was spent before (a folder remembered as a file dialog closed), and
// also when it was the user's action that failed last.
TEST_F(PrefsFile, EveryUserActionThatLosesAWriteIsTold)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // TaxRate is stored as 0 first, so that a lost user write can be seen.
    ASSERT_TRUE(app.SetPrefs(QStringLiteral("TaxRate"), QStringLiteral("0")));
    {
        const FileSizeLimit full(kFullDisk);
        ASSERT_TRUE(full.isSet());
        // The program's own failure spends its notice, the first one.
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("LoanExportFolder"), QStringLiteral("/home/me/loans.csv")));
        ASSERT_EQ(dialogs->messageBoxes.size(), 1);
        // There are two actions, each failing twice, and each adds one notice at tell, so the
        // count goes 1, 2, 3.
        for (const QString& rate : {QStringLiteral("1.25"), QStringLiteral("2.25")}) {
            const qsizetype toldBefore = dialogs->messageBoxes.size();
            App::UserWrites asked;
            EXPECT_FALSE(app.SetPrefs(QStringLiteral("ArcCorners"), QStringLiteral("6")));
            EXPECT_FALSE(app.SetPrefs(QStringLiteral("TaxRate"), rate));
            // Nothing is told while the action runs.
            EXPECT_EQ(dialogs->messageBoxes.size(), toldBefore) << "one notice for the action, when it ends";
            EXPECT_FALSE(asked.tell());
            ASSERT_EQ(dialogs->messageBoxes.size(), toldBefore + 1) << rate.toStdString();
            EXPECT_TRUE(dialogs->messageBoxes.last().startsWith(kWriteFailure));
        }
        // The program's own writes are still in the spell told first.
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("7")));
        // Still three: the program's own failure stays in the spell that was told first.
        EXPECT_EQ(dialogs->messageBoxes.size(), 3);
    }
    // Both rates were lost, so TaxRate is still 0.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("TaxRate"), QString()), QStringLiteral("0"));

    // An action whose writes are all stored says nothing, and ends the
    // spell of the program's own failures.
    {
        // Every write of this action is stored, so tell returns true and gives no notice.
        App::UserWrites asked;
        EXPECT_TRUE(app.SetPrefs(QStringLiteral("TaxRate"), QStringLiteral("3.25")));
        EXPECT_TRUE(asked.tell());
    }
    EXPECT_EQ(dialogs->messageBoxes.size(), 3);
    {
        const FileSizeLimit full(kFullDisk);
        // The stored action ended the spell, so this failure is told, as the fourth notice.
        EXPECT_FALSE(app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("8")));
    }
    EXPECT_EQ(dialogs->messageBoxes.size(), 4);
    EXPECT_EQ(app.GetPrefs(QStringLiteral("TaxRate"), QString()), QStringLiteral("3.25"));
}

// ---- Stored values ----

TEST_F(PrefsFile, AStoredNullReadsAsTheDefault)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // A row with a NULL value, keyed in upper case, as this file's own SQL addresses stored keys.
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Prefs (Key, Value) VALUES ('SHOWTAPE', NULL)")));
    // A stored NULL reads as the default.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
    // An empty text is stored as a value and reads back empty, not as the default.
    app.SetPrefs(QStringLiteral("ShowTape"), QString());
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QString())
        << "an empty text written is a value";
}

TEST_F(PrefsFile, AValueIsReadBackAsWrittenALeadingByteOrderMarkIncluded)
{
    // U+FEFF, the byte order mark.
    const QChar bom(0xFEFF);
    // A mark that leads, is doubled, stands alone or trails: each value must read back as written,
    // with no mark stripped.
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
    // None of these writes gives a notice.
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

}   // namespace
