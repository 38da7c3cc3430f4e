#include "app/App.h"

#include "FailureRecorder.h"
#include "FileSizeLimit.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace {

QStringList schema(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' ORDER BY name DESC"));
    while (s.next())
        out << s.text(0);
    return out;
}

// The settings, without the row that ties the file to its log (the owner
// mark, which the program keeps for itself).
QStringList prefsRows(Database& db)
{
    QStringList out;
    Statement s = db.prepare(QStringLiteral("SELECT Key, Value FROM Prefs WHERE Key <> 'FILEMARK' ORDER BY ID"));
    while (s.next())
        out << s.text(0) + QLatin1Char('|') + s.text(1);
    return out;
}

// The file's owner mark: "<base> <token>".
QStringList fileMark(Database& db)
{
    Statement s = db.prepare(QStringLiteral("SELECT Value FROM Prefs WHERE Key = 'FILEMARK'"));
    return s.next() ? s.text(0).split(QLatin1Char(' ')) : QStringList();
}

class AppDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        failures.messageBoxes.clear();
        App::instance().DB.close();
        QDir(TestEnv::homeDir() + QStringLiteral("/.local/share/Veldrane")).removeRecursively();
    }
    void TearDown() override { App::setProgramFolderForTesting(QString()); }
    FailureRecorder failures;
    FailureRecorder* dialogs = &failures;
};

}   // namespace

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
    EXPECT_EQ(sql[0], QString::fromLatin1(App::kPrefsTableSql).chopped(1));
    EXPECT_EQ(sql[0].size(), 79);
    EXPECT_EQ(sql[1], QString::fromLatin1(App::kLoansTableSql).chopped(1));
    EXPECT_EQ(sql[1].size(), 411);
    EXPECT_TRUE(sql[1].contains(QStringLiteral("SalesTaxRate REAL,  HomePrice")));
    EXPECT_EQ(prefsRows(app.DB), QStringList{"VERSION|" + App::ShortVersion()});
    const QStringList mark = fileMark(app.DB);
    ASSERT_EQ(mark.size(), 2) << "the file's owner mark";
    EXPECT_EQ(mark[0], QString()) << "a new file's mark begins from none";
    EXPECT_EQ(mark[1].size(), 32);
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

// A later start changes no setting, no profile and not the file's owner
// mark; the first change after it moves the mark on, from the token the
// file held to a new one.
TEST_F(AppDatabase, ASecondStartChangesNothingAndTheFirstChangeMovesTheMarkOn)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("3"));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("INSERT INTO Loans (Locked, LoanName) VALUES (0, 'Car')")));
    const QStringList rows = prefsRows(app.DB);
    const QStringList first = fileMark(app.DB);
    app.DB.close();

    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(prefsRows(app.DB), rows);
    Statement loans = app.DB.prepare(QStringLiteral("SELECT LoanName FROM Loans"));
    ASSERT_TRUE(loans.next());
    EXPECT_EQ(loans.text(0), QStringLiteral("Car"));
    EXPECT_FALSE(loans.next());
    loans = Statement();
    EXPECT_EQ(fileMark(app.DB), first);

    ASSERT_TRUE(app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("4")));
    const QStringList second = fileMark(app.DB);
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1].size(), 32);
    EXPECT_NE(second[1], first[1]);
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

TEST_F(AppDatabase, MissingTablesAreRepairedOnTheNextStart)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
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
    f.write(QByteArray("this is not a database at all, just text").repeated(100));
    f.close();
    EXPECT_FALSE(App::instance().Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")));
    EXPECT_GT(dialogs->messageBoxes[0].size(), 45);
}

// A start the disk refuses (here a file-size limit too small for the
// log's index, as a full disk refuses it) says why in the system's words,
// not only SQLite's "disk I/O error", and leaves the file as it was; the
// next start with room opens it.
TEST_F(AppDatabase, AStartTheDiskRefusesSaysWhy)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.DB.close();
    const QString path = App::defaultDatabasePath();
    ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(app.Event_Open({"abacor"}));
    }
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")))
        << dialogs->messageBoxes[0].toStdString();
    EXPECT_TRUE(dialogs->messageBoxes[0].endsWith(qt_error_string(EFBIG))) << dialogs->messageBoxes[0].toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // With room again, the next start opens the file without a word.
    EXPECT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes.size(), 1);
}

TEST_F(AppDatabase, PreferencesAreKeyedInUpperCase)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("NumDecimals"), QStringLiteral("3"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("numDecimals"), QStringLiteral("9")), QStringLiteral("3"));
    app.SetPrefs(QStringLiteral("numdecimals"), QStringLiteral("4"));
    EXPECT_EQ(prefsRows(app.DB), (QStringList{"VERSION|" + App::ShortVersion(), "NUMDECIMALS|4"}));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Never"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    app.SetPrefs(QStringLiteral("Empty"), QString());
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Empty"), QStringLiteral("dflt")), QString());
    app.SetPrefs(QStringLiteral("Quote'Key"), QStringLiteral("it's"));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("quote'key"), QString()), QStringLiteral("it's"));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

TEST_F(AppDatabase, PreferenceFailuresAreReportedAndReadsGiveTheDefault)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_TRUE(app.DB.exec(QStringLiteral("DROP TABLE Prefs")));
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 2);
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(
        QStringLiteral("Abacor could not access Prefs table. Error: no such table")));

    app.DB.close();   // an unusable connection
    EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True")), QStringLiteral("True"));
}

TEST_F(AppDatabase, AFailedUpdateIsReported)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("1"));
    ASSERT_TRUE(app.DB.exec(
        QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON Prefs BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("2"));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_EQ(dialogs->messageBoxes[0], QStringLiteral("Abacor could not write to Prefs table. Error: read only"));
}

// The program runs "from" a folder of the test's own, whoever runs it and
// wherever the test program lies.
TEST_F(AppDatabase, PortableModeUsesTheFileBesideTheProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    App::setProgramFolderForTesting(folder.path());
    const QString path = folder.filePath(QStringLiteral("Abacor.prefs"));
    EXPECT_EQ(App::portableDatabasePath(), path);
    App& app = App::instance();
    EXPECT_TRUE(app.Event_Open({"abacor", "/P"}));
    EXPECT_TRUE(app.portable);
    EXPECT_EQ(app.DB.path(), path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
    app.DB.close();
}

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
