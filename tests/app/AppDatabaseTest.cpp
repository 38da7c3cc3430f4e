/*
 * Tests for App's start-up and settings: the /P and /D command-line switch, and creating, checking
 * and repairing the preferences database at start-up. They also cover reporting failures, reading
 * and writing preferences, the portable file location and the operator glyphs. Every fixture test
 * shares the one App::instance(), so SetUp closes its connection and deletes the settings folder
 * before each test, and TearDown clears any program-folder override. Dialog texts land in the
 * fixture's FailureRecorder, and the tests count and match them there. The helpers read the
 * schema, the Prefs rows and a snapshot of the folder back, so each result is checked against the
 * file itself.
 */
#include "app/App.h"

#include "FailureRecorder.h"
#include "PrefsFileKit.h"
#include "FileSizeLimit.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// Returns the stored CREATE text of every table, sorted by name in descending order, so Prefs
// comes at index 0 and Loans at index 1.
QStringList schema(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' ORDER BY name DESC"));
    while (s.next())
        out << s.text(0);
    return out;
}

// Each row becomes "Key|Value", in ID order, which is the order the rows were inserted.
QStringList prefsRows(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT Key, Value FROM Prefs ORDER BY ID"));
    while (s.next())
        out << s.text(0) + QLatin1Char('|') + s.text(1);
    return out;
}

// What lies in the settings folder, with each file's bytes and time.
QStringList folderState()
{
    QStringList out;
    const QDir folder(QFileInfo(App::defaultDatabasePath()).absolutePath());
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(file.absoluteFilePath());
        // A file that can't be opened is hashed as a fixed placeholder so it still yields a line;
        // the millisecond time catches a rewrite that leaves the bytes the same.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        out << QStringLiteral("%1 %2 %3")
                   .arg(file.fileName(),
                        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
                   .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return out;
}

// Fixture for the tests that open the database through the shared App singleton.
class AppDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        failures.messageBoxes.clear();
        // The singleton keeps its connection from one test to the next, so it is closed before the
        // folder is deleted.
        App::instance().DB.close();
        // Removes the Veldrane folder under the test home so no file from an earlier test carries
        // over.
        QDir(TestEnv::homeDir() + QStringLiteral("/.local/share/Veldrane")).removeRecursively();
    }
    // An empty folder ends any override set by the portable-mode test, so it can't leak into later
    // tests.
    void TearDown() override { App::setProgramFolderForTesting(QString()); }
    FailureRecorder failures;
    // Alias the tests use to read the recorded dialog texts.
    FailureRecorder* dialogs = &failures;
};

}   // namespace

// Each case gives a command line and the portable result expected. For example, {"abacor", "/P",
// "/D"} gives false because /D comes last, while an unknown "/X" after /P leaves it true.
TEST(PortableSwitch, TheLastSwitchWins)
{
    const struct {
        QStringList line;
        bool portable;
    } cases[] = {
        {{"abacor"}, false},
        {{"abacor", "/P"}, true},
        {{"abacor", "/P", "/D"}, false},
        {{"abacor", "/D", "/P"}, true},
        {{"abacor", "/P", "/X"}, true},
        {{"abacor", "/P/D"}, false},
        {{"abacor", "/p"}, true},
        {{"abacor", "/P", "-x"}, false},
        {{"/opt/my /P dir/abacor"}, false},   // " /P dir/abacor" is the element "P dir/abacor"
    };
    // The joined command line is printed on failure to show which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(App::portableSwitch(c.line), c.portable) << c.line.join(' ').toStdString();
}

TEST_F(AppDatabase, FirstStartCreatesTheFileWithBothTablesAndTheVersionRow)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    const QString path = App::defaultDatabasePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Veldrane/Abacor/Abacor.prefs")));
    EXPECT_TRUE(QFileInfo::exists(path));
    const QStringList sql = schema(app.DB);
    ASSERT_EQ(sql.size(), 2);
    // The text stored in sqlite_master equals the constant minus its final character; the exact
    // sizes also pin the text down.
    EXPECT_EQ(sql[0], QString::fromLatin1(App::kPrefsTableSql).chopped(1));
    EXPECT_EQ(sql[0].size(), 79);
    EXPECT_EQ(sql[1], QString::fromLatin1(App::kLoansTableSql).chopped(1));
    EXPECT_EQ(sql[1].size(), 411);
    // The two spaces inside the Loans definition must survive unchanged.
    EXPECT_TRUE(sql[1].contains(QStringLiteral("SalesTaxRate REAL,  HomePrice")));
    // A new file holds only the VERSION row.
    EXPECT_EQ(prefsRows(app.DB), QStringList{"VERSION|" + App::ShortVersion()});
    // The file keeps SQLite's rollback journal, and nothing lies beside it
    // between changes.
    EXPECT_EQ(app.DB.journalMode(), QStringLiteral("delete"));
    // Hidden files are listed too, so a leftover -journal or similar file would show up here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Abacor.prefs")});
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

// A later start changes no setting, no profile and no byte of the file,
// and makes nothing beside it; the first change is stored at once.
TEST_F(AppDatabase, ASecondStartChangesNothingAndTheFirstChangeIsStored)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("3"));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Car')")));
    const QStringList rows = prefsRows(app.DB);
    // Closed before the snapshot so the second start begins from a file that nothing holds open.
    app.DB.close();
    const QStringList before = folderState();

    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(prefsRows(app.DB), rows);
    Statement loans = app.DB.prepare(QStringLiteral("SELECT LoanName FROM Loans"));
    ASSERT_TRUE(loans.next());
    EXPECT_EQ(loans.text(0), QStringLiteral("Car"));
    EXPECT_FALSE(loans.next());
    // Drops the statement so it no longer holds the file while the folder is compared and the
    // write below runs.
    loans = Statement();
    EXPECT_EQ(folderState(), before);

    ASSERT_TRUE(app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("4")));
    // A separate connection reads the file directly, showing the value is committed there and
    // stored under the upper-case key.
    Database other;
    ASSERT_TRUE(other.openFileAlone(App::defaultDatabasePath()));
    Statement stored = other.prepare(QStringLiteral("SELECT Value FROM Prefs WHERE Key = 'NUMDECIMALS'"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.text(0), QStringLiteral("4")) << "in the file itself, nothing beside it";
    EXPECT_EQ(QDir(QFileInfo(App::defaultDatabasePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Abacor.prefs")});
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

TEST_F(AppDatabase, MissingTablesAreRepairedOnTheNextStart)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    // Only Loans is dropped; the next Event_Open must recreate it from kLoansTableSql.
    ASSERT_TRUE(app.DB.exec(QStringLiteral("DROP TABLE Loans")));
    app.DB.close();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    const QStringList sql = schema(app.DB);
    ASSERT_EQ(sql.size(), 2);
    EXPECT_EQ(sql[1], QString::fromLatin1(App::kLoansTableSql).chopped(1));
}

TEST_F(AppDatabase, AGarbageFileIsReportedAndStartUpFails)
{
    const QString path = App::defaultDatabasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 40-byte text repeated 100 times gives a 4000-byte file that is not an SQLite database.
    f.write(QByteArray("this is not a database at all, just text").repeated(100));
    f.close();
    EXPECT_FALSE(App::instance().Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")));
    // The prefix is 44 characters, so a length above 45 means at least two characters of error
    // text follow it.
    EXPECT_GT(dialogs->messageBoxes[0].size(), 45);
}

// A start that must play back the journal a crash left, on a disk that
// refuses the writes (here a file-size limit, as a full disk refuses them),
// says why in the system's words, not only SQLite's "disk I/O error", and
// leaves the journal as it was; the next start with room plays it back
// without a word.
TEST_F(AppDatabase, AStartTheDiskRefusesSaysWhy)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Car')")));
    app.DB.close();
    const QString path = App::defaultDatabasePath();
    // A transaction that spills into the file, cut short.
    ASSERT_TRUE(killedAfter([&] {
        auto* db = new Database;   // never closed
        return db->open(path, false) &&
               db->exec(QStringLiteral("PRAGMA cache_size=1; BEGIN; INSERT INTO Loans (Locked, LoanName) "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                       "SELECT 0, printf('%0900d', i) FROM n"));
    }));
    // A non-empty journal shows the spill happened.
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    const QByteArray journal = [&] {
        QFile f(path + QStringLiteral("-journal"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        // The 1024-byte limit holds only inside this block. isSet is checked so that a limit that
        // failed to take hold can't make the failed start pass for the wrong reason.
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(app.Event_Open({"abacor"}));
    }
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")))
        << dialogs->messageBoxes[0].toStdString();
    // The message must end in the system's own text for EFBIG.
    EXPECT_TRUE(dialogs->messageBoxes[0].endsWith(qt_error_string(EFBIG))) << dialogs->messageBoxes[0].toStdString();
    // The journal stays, whole, for the start that can play it back.
    QFile kept(path + QStringLiteral("-journal"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), journal);
    kept.close();
    // With room again, the next start plays the journal back without a word.
    EXPECT_TRUE(app.Event_Open({"abacor"}));
    // Still one dialog: the start that plays the journal back reports nothing.
    EXPECT_EQ(dialogs->messageBoxes.size(), 1);
    Statement loans = app.DB.prepare(QStringLiteral("SELECT count(*) FROM Loans"));
    ASSERT_TRUE(loans.next());
    // Only 'Car' remains, since playing the journal back undid the 300 uncommitted rows.
    EXPECT_EQ(loans.int64(0), 1);
    loans = Statement();
    app.DB.close();
    // After playback and close, the journal is gone.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Abacor.prefs")});
}

TEST_F(AppDatabase, PreferencesAreKeyedInUpperCase)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("3"));
    // The lookup ignores case, so the default "9" is not used.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("numDecimals"), QStringLiteral("9")), QStringLiteral("3"));
    app.SetPrefs(QStringLiteral("numdecimals"), QStringLiteral("4"));
    // The second write replaces the same NUMDECIMALS row, so no duplicate row appears.
    EXPECT_EQ(prefsRows(app.DB), (QStringList{"VERSION|" + App::ShortVersion(), "NUMDECIMALS|4"}));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Never"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    app.SetPrefs(QStringLiteral("Empty"), QString());
    // A stored empty value is returned as it is, not replaced by the default.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Empty"), QStringLiteral("dflt")), QString());
    // Single quotes in both key and value must survive the round trip.
    app.SetPrefs(QStringLiteral("Quote'Key"), QStringLiteral("it's"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("quote'key"), QString()), QStringLiteral("it's"));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

TEST_F(AppDatabase, PreferenceFailuresAreReportedAndReadsGiveTheDefault)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("DROP TABLE Prefs")));
    // Without the table, reads give the default. The read and the write each raise their own
    // dialog, which makes two.
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(
        QStringLiteral("Abacor could not access Prefs table. Error: no such table")));

    // With the connection closed, a read still falls back to the default.
    app.DB.close();   // an unusable connection
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
}

TEST_F(AppDatabase, AFailedUpdateIsReported)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("1"));
    // The trigger aborts every UPDATE on Prefs with the text 'read only'. The second SetPrefs on
    // an existing key therefore fails, and SQLite's message appears in the dialog.
    ASSERT_TRUE(app.DB.exec(
        QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON Prefs BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("2"));
    // Only one dialog: the first write of Mem1 succeeded.
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_EQ(dialogs->messageBoxes[0], QStringLiteral("Abacor could not write to Prefs table. Error: read only"));
}

// The program runs "from" a folder of the test's own, whoever runs it and
// wherever the test program lies.
TEST_F(AppDatabase, PortableModeUsesTheFileBesideTheProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // TearDown clears this override again.
    App::setProgramFolderForTesting(folder.path());
    const QString path = folder.filePath(QStringLiteral("Abacor.prefs"));
    EXPECT_EQ(App::portableDatabasePath(), path);
    App& app = App::instance();
    EXPECT_TRUE(app.Event_Open({"abacor", "/P"}));
    EXPECT_TRUE(app.portable);
    EXPECT_EQ(app.DB.path(), path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
    // Closed before the QTemporaryDir's destructor removes the folder and the file in it.
    app.DB.close();
}

// Uses no fixture; setGlyphs only fills in the symbol fields, with no database involved.
TEST(AppSymbols, GlyphsAreSet)
{
    App& app = App::instance();
    app.setGlyphs();
    EXPECT_EQ(app.aMultiply, QStringLiteral("×"));
    EXPECT_EQ(app.aDivide, QStringLiteral("÷"));
    EXPECT_EQ(app.aPosNeg, QStringLiteral("±"));
    EXPECT_EQ(app.aSquareRt, QStringLiteral("√"));
    EXPECT_EQ(app.aSquared, QStringLiteral("²"));
    EXPECT_EQ(app.aXSquared, QStringLiteral("χ²"));
}
