// Whose log a log is.  The log or journal a crash leaves beside the
// settings file is folded in (or rolled back) at the next start without a
// word and with every row; one written on another file (a backup copied
// over the file, a file moved over it while the program ran, a file
// emptied beside its log) is kept aside byte for byte and told.

#include "PrefsFileKit.h"

#include "platform/SqliteLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <cstdio>

namespace {

const QString kVersion = QStringLiteral("VERSION");

// Removes the files a case made, so that the next begins with none.
void emptyFolder()
{
    App::instance().DB.close();
    for (const QString& name :
         QDir(QFileInfo(App::defaultDatabasePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QFileInfo(App::defaultDatabasePath()).absolutePath() + QLatin1Char('/') + name);
}

// A session of the program that stops dead (killed) after `write`.
bool crashAfter(const std::function<bool(App&)>& write) { return writeThenKill(write); }

// A file as an older program left it: no owner mark.
void removeMark()
{
    Database db;
    ASSERT_TRUE(db.open(App::defaultDatabasePath(), false));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Prefs WHERE Key = 'FILEMARK'")));
    db.setCheckpointOnClose(true);
}

// A session of an older program, which writes no mark, stopped dead
// after its writes.
bool olderProgramCrashes()
{
    return killedAfter([] {
        auto* db = new Database;   // never closed
        return db->open(App::defaultDatabasePath(), false) &&
               db->exec(QStringLiteral("UPDATE Prefs SET Value = 'after the crash' WHERE Key = 'SETTING7'")) &&
               addProfiles(*db, 20, QStringLiteral("Older"));
    });
}

// Runs `write` (given its count) until the log has been folded into the
// file and the next write begins it anew: SQLite folds it once a commit
// leaves 1000 frames in it (a fold of its own keeps the log, which the
// next write begins anew), the program once a commit leaves 1000 frames
// too (its fold empties the log).
bool writeUntilAFold(const std::function<bool(int)>& write)
{
    for (int i = 0; i < 5000; ++i) {
        if (!write(i))
            return false;
        const auto wal = SqliteLog::readWal(App::defaultDatabasePath() + QStringLiteral("-wal"));
        if (wal && (wal->frames >= 1000 || (i > 0 && wal->frames == 0)))
            return true;
    }
    return false;
}

// A file whose freed pages are given back at each commit: deleting rows
// makes it smaller.
void setAutoVacuum()
{
    Database db;
    ASSERT_TRUE(db.open(App::defaultDatabasePath(), false));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA auto_vacuum=FULL; VACUUM")));
    db.setCheckpointOnClose(true);
}

// A file in rollback mode, big enough that the journal of a transaction on
// it is whole before the transaction writes past the file's end.
void makeRollbackFile()
{
    makeFileWithProfiles(100);
    Database db;
    ASSERT_TRUE(db.open(App::defaultDatabasePath(), false));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
}

// Runs `sql` on a file in rollback mode until the kernel ends it: as the
// commit first writes past the file's end, or as it deletes the journal
// once the whole transaction is in the file.  The journal is hot.
bool commitCutShort(const QString& sql, bool asTheJournalGoes)
{
    if (!(asTheJournalGoes ? writeUntilAFileIsDeleted(App::defaultDatabasePath(), sql)
                           : writeUntilTheFileGrows(App::defaultDatabasePath(), sql)))
        return false;
    const auto journal = SqliteLog::readJournal(App::defaultDatabasePath() + QStringLiteral("-journal"), 0);
    return journal && journal->changesFile() && journal->records > 0;
}

const QString kAddProfiles =
    QStringLiteral("INSERT INTO Loans (Locked, LoanName) "
                   "  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                   "  SELECT 0, 'Crash ' || i FROM n");

// A setting's value in the open database, or "<none>".
QString setting(const QString& key) { return App::instance().GetPrefs(key, QStringLiteral("<none>")); }

struct Crash {
    const char* what;
    std::function<void()> before;   // the file the session found
    std::function<bool()> crash;    // true when the session stopped as planned
    const char* left;               // what the crash leaves beside the file
    long long profiles;             // after the next start
    QMap<QString, QString> settings;
};

TEST_F(PrefsFile, TheFilesOwnLogOrJournalAfterACrashIsTakenInWithoutAWord)
{
    const QMap<QString, QString> made{{QStringLiteral("Setting7"), QStringLiteral("value 7")},
                                      {QStringLiteral("Setting8"), QStringLiteral("value 8")}};
    const QMap<QString, QString> changed{{QStringLiteral("Setting7"), QStringLiteral("after the crash")},
                                         {QStringLiteral("Setting8"), QStringLiteral("value 8")}};
    const Crash cases[] = {
        {"a new file, the session stopped once it was made",
         [] {},
         [] { return crashAfter([](App&) { return true; }); },
         "-wal",
         0,
         {{kVersion, App::ShortVersion()}}},
        {"a few settings", [] { makeFile(); },
         [] {
             return crashAfter([](App& app) {
                 return app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash")) &&
                        app.SetPrefs(QStringLiteral("Mem1"), QStringLiteral("12"));
             });
         },
         "-wal", 1, changed},
        {"200 profiles added, the file grown", [] { makeFile(); },
         [] { return crashAfter([](App& app) { return addProfiles(app.DB, 200, QStringLiteral("Crash")); }); }, "-wal",
         201, made},
        {"profiles removed, their pages freed",
         [] { makeFileWithProfiles(300); },
         [] {
             return crashAfter(
                 [](App& app) { return app.DB.exec(QStringLiteral("DELETE FROM Loans WHERE ID > 100")); });
         },
         "-wal",
         100,
         {{QStringLiteral("Setting8"), QStringLiteral("value 8")}}},
        {"more than a thousand frames: the log folded in and begun again, then grown",
         [] { makeFile(); },
         [] {
             return crashAfter([](App& app) {
                 for (int i = 0; i < 1500; ++i)
                     if (!app.SetPrefs(QStringLiteral("Setting7"), QString::number(i)))
                         return false;
                 return addProfiles(app.DB, 200, QStringLiteral("Crash"));
             });
         },
         "-wal",
         201,
         {{QStringLiteral("Setting7"), QStringLiteral("1499")}}},
        {"a fold cut short by another reader's snapshot",
         [] { makeFile(); },
         [] {
             return crashAfter([](App& app) {
                 auto* reader = new Database;   // never closed
                 if (!reader->open(App::defaultDatabasePath(), false) || !reader->exec(QStringLiteral("BEGIN")) ||
                     loanCount(*reader) != 1)
                     return false;
                 for (int i = 0; i < 1500; ++i)
                     if (!app.SetPrefs(QStringLiteral("Setting7"), QString::number(i)))
                         return false;
                 return addProfiles(app.DB, 50, QStringLiteral("Crash"));
             });
         },
         "-wal",
         51,
         {{QStringLiteral("Setting7"), QStringLiteral("1499")}}},
        {"an older program's crash, on a file without a mark",
         [] {
             makeFile();
             removeMark();
         },
         olderProgramCrashes, "-wal", 21, changed},
        {"this program's first crash on a file without a mark",
         [] {
             makeFile();
             removeMark();
         },
         [] {
             return crashAfter([](App& app) {
                 return app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash")) &&
                        addProfiles(app.DB, 20, QStringLiteral("Crash"));
             });
         },
         "-wal", 21, changed},
        // A first start ended as the new file switched to its log: the
        // journal of that switch puts back an empty file.
        {"a first start ended as the new file switched to its log, the file still empty",
         [] {},
         startEndedAtTheFirstSync,
         "-journal",
         0,
         {{kVersion, App::ShortVersion()}}},
        {"a first start ended as the new file switched to its log, the file of one page",
         [] {},
         startEndedAtTheFirstDelete,
         "-journal",
         0,
         {{kVersion, App::ShortVersion()}}},
        {"a log that makes the file smaller: profiles removed after a fold, with auto-vacuum",
         [] {
             makeFileWithProfiles(300);
             setAutoVacuum();
         },
         [] {
             return crashAfter([](App& app) {
                 return writeUntilAFold([&app](int i) {
                            return app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("folded %1").arg(i));
                        }) &&
                        app.DB.exec(QStringLiteral("DELETE FROM Loans WHERE ID > 100"));
             });
         },
         "-wal",
         100,
         {}},
        {"another program's VACUUM after a fold",
         [] { makeFileWithProfiles(300); },
         [] {
             return killedAfter([] {
                 auto* db = new Database;   // never closed
                 return db->open(App::defaultDatabasePath(), false) &&
                        db->exec(QStringLiteral("DELETE FROM Loans WHERE ID > 100")) && writeUntilAFold([db](int i) {
                            return db->exec(
                                QStringLiteral("UPDATE Prefs SET Value = 'folded %1' WHERE Key = 'SETTING7'").arg(i));
                        }) &&
                        db->exec(QStringLiteral("VACUUM"));
             });
         },
         "-wal",
         100,
         {}},
        {"another program's log that drops a table and adds a profile",
         [] {
             makeFile();
             Database db;
             ASSERT_TRUE(db.open(App::defaultDatabasePath(), false));
             ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Scratch (x); INSERT INTO Scratch VALUES (1)")));
             db.setCheckpointOnClose(true);
         },
         [] {
             return killedAfter([] {
                 auto* db = new Database;   // never closed
                 return db->open(App::defaultDatabasePath(), false) && db->exec(QStringLiteral("DROP TABLE Scratch")) &&
                        addProfiles(*db, 1, QStringLiteral("Other"));
             });
         },
         "-wal", 2, made},
        // Rolled back: what the transaction made is gone, the rest is there.
        {"a rollback journal of a new table, the commit cut short as the file grew", makeRollbackFile,
         [] { return commitCutShort(QStringLiteral("CREATE TABLE Extra (x)"), false); }, "-journal", 100, made},
        {"a rollback journal of a new table, the commit cut short as the journal went", makeRollbackFile,
         [] { return commitCutShort(QStringLiteral("CREATE TABLE Extra (x)"), true); }, "-journal", 100, made},
        {"a rollback journal of profiles added, the commit cut short as the file grew", makeRollbackFile,
         [] { return commitCutShort(kAddProfiles, false); }, "-journal", 100, made},
        {"a rollback journal of profiles added, the commit cut short as the journal went", makeRollbackFile,
         [] { return commitCutShort(kAddProfiles, true); }, "-journal", 100, made},
    };
    for (const Crash& c : cases) {
        SetUp();
        c.before();
        ASSERT_TRUE(c.crash()) << c.what;
        ASSERT_GT(QFileInfo(path() + QLatin1String(c.left)).size(), 0)
            << c.what << ": nothing was left beside the file";

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        EXPECT_EQ(dialogs->messageBoxes, QStringList())
            << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        for (auto s = c.settings.cbegin(); s != c.settings.cend(); ++s)
            EXPECT_EQ(setting(s.key()), s.value()) << c.what << ": " << s.key().toStdString();
        Statement tables = app.DB.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
        ASSERT_TRUE(tables.next());
        EXPECT_EQ(tables.int64(0), 2) << c.what;
        tables = Statement();
        app.DB.close();
        const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files, QStringList{QStringLiteral("Abacor.prefs")})
            << c.what << ": taken into the file, nothing set aside: " << files.join(' ').toStdString();
        Database alone;
        ASSERT_TRUE(alone.openFileAlone(path()));
        EXPECT_EQ(loanCount(alone), c.profiles) << c.what;
        TearDown();
    }
}

TEST_F(PrefsFile, ANewFileCutShortAfterADamagedOneIsMadeAgainWithoutAWord)
{
    makeFile();
    writeAll(path(), readAll(path()).left(5000));
    // The start moves the damaged file aside and is ended making the new one.
    ASSERT_TRUE(startEndedAtTheFirstDelete());
    const QString kept = QStringLiteral("Abacor.prefs.damaged-20260203-040506");
    ASSERT_TRUE(QFileInfo::exists(folder() + QLatin1Char('/') + kept));
    ASSERT_GT(QFileInfo(path() + QStringLiteral("-journal")).size(), 0);

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_EQ(dialogs->messageBoxes, QStringList()) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_EQ(setting(kVersion), App::ShortVersion());
    EXPECT_EQ(loanCount(app.DB), 0);
    app.DB.close();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Abacor.prefs"), kept}));
}

// ---- A log written on another file ----

struct Foreign {
    const char* what;
    std::function<void()> make;   // the file and the log beside it
    bool own;                     // the control: the file's own log
    long long profiles;           // the file's own, after the start
    QString firstName;            // the first profile by name
};

// A session that renames every profile to "<prefix> <ID>" and quits.
void renameAll(const QString& prefix)
{
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    Statement rename = app.DB.prepare(QStringLiteral("UPDATE Loans SET LoanName = ? || ' ' || ID"));
    ASSERT_TRUE(rename.bind(1, prefix) && rename.run());
    rename = Statement();
    app.DB.close();
}

TEST_F(PrefsFile, ALogWrittenOnAnotherFileIsKeptAsideAndTheFileGoesOnWithoutIt)
{
    const auto crashAdding = [](int profiles) {
        ASSERT_TRUE(
            crashAfter([profiles](App& app) { return addProfiles(app.DB, profiles, QStringLiteral("Crash")); }));
    };
    const Foreign cases[] = {
        {"the file's own log after a crash",
         [&] {
             makeFileWithProfiles(10);
             crashAdding(200);
         },
         true, 210, QStringLiteral("Crash 1")},
        {"a backup of more profiles copied over the file after a crash",
         [&] {
             makeFileWithProfiles(3000);
             const QByteArray backup = readAll(path());
             emptyFolder();
             makeFileWithProfiles(10);
             crashAdding(200);
             writeAll(path(), backup);
         },
         false, 3000, QStringLiteral("Loan 1")},
        {"a backup of the same profiles renamed, copied over the file after a crash",
         [&] {
             makeFileWithProfiles(300);
             renameAll(QStringLiteral("Renamed"));
             const QByteArray backup = readAll(path());
             renameAll(QStringLiteral("Loan"));
             crashAdding(10);
             writeAll(path(), backup);
         },
         false, 300, QStringLiteral("Renamed 1")},
        {"another settings file moved over the file while the program ran",
         [&] {
             makeFileWithProfiles(10);
             const QByteArray other = readAll(path());
             emptyFolder();
             makeFileWithProfiles(10);
             App& app = App::instance();
             ASSERT_TRUE(app.Event_Open({"abacor"}));
             ASSERT_TRUE(app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("before the move")));
             ASSERT_TRUE(addProfiles(app.DB, 5, QStringLiteral("Crash")));
             writeAll(path() + QStringLiteral(".other"), other);
             ASSERT_EQ(::rename(QFile::encodeName(path() + QStringLiteral(".other")).constData(),
                                QFile::encodeName(path()).constData()),
                       0);
             ASSERT_TRUE(app.SetPrefs(QStringLiteral("Setting8"), QStringLiteral("after the move")));
             app.DB.close();
         },
         false, 10, QStringLiteral("Loan 1")},
    };
    for (const Foreign& c : cases) {
        SetUp();
        c.make();
        const auto before = folderContents(folder());
        ASSERT_GT(before.value(QStringLiteral("Abacor.prefs-wal")).size(), 0) << c.what << ": no log beside the file";
        const QString kept = path() + QStringLiteral(".damaged-20260203-040506");

        startFindingTheLog(c.own, QStringLiteral("the log was not written on the file as it now lies"), kept, c.what);
        App& app = App::instance();
        EXPECT_EQ(loanCount(app.DB), c.profiles) << c.what;
        EXPECT_EQ(loanNames(app.DB).value(0), c.firstName) << c.what;
        if (!c.own) {
            EXPECT_EQ(setting(QStringLiteral("Setting8")), QStringLiteral("value 8")) << c.what;
        }
        expectKeptAsideAndTheNextStartSilent(before, kept, c.own, c.profiles, c.what);
        TearDown();
    }
}

// ---- A log beside what is no database on its own ----

struct Emptied {
    const char* what;
    std::function<void()> make;
    const char* reason;   // empty for the control: the file's own log
};

TEST_F(PrefsFile, ALogBesideAnEmptiedFileIsKeptAsideWithItAndANewFileStarts)
{
    const auto crashWith500 = [] {
        makeFileWithProfiles(10);
        ASSERT_TRUE(crashAfter([](App& app) {
            return app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash")) &&
                   addProfiles(app.DB, 500, QStringLiteral("Crash"));
        }));
    };
    const Emptied cases[] = {
        {"the file's own log beside it", crashWith500, ""},
        {"the file emptied",
         [&] {
             crashWith500();
             writeAll(path(), QByteArray());
         },
         "the file is empty, but a log lies beside it"},
        {"a file of zeros",
         [&] {
             crashWith500();
             writeAll(path(), QByteArray(4096, '\0'));
         },
         "the file has no database header, but a log lies beside it"},
        {"a file cut short of a page",
         [&] {
             crashWith500();
             writeAll(path(), readAll(path()).left(2000));
         },
         "the file is shorter than one page, but a log lies beside it"},
        {"the file emptied beside its journal",
         [] {
             makeRollbackFile();
             ASSERT_TRUE(commitCutShort(kAddProfiles, false));
             writeAll(App::defaultDatabasePath(), QByteArray());
         },
         "the file is empty, but a journal lies beside it"},
    };
    for (const Emptied& c : cases) {
        SetUp();
        c.make();
        const auto before = folderContents(folder());
        ASSERT_GT(before.size(), 1) << c.what << ": nothing beside the file";
        const QString moved = path() + QStringLiteral(".damaged-20260203-040506");

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << c.what;
        if (*c.reason == '\0') {
            EXPECT_EQ(dialogs->messageBoxes, QStringList())
                << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
            EXPECT_EQ(loanCount(app.DB), 510) << c.what;
            EXPECT_EQ(setting(QStringLiteral("Setting7")), QStringLiteral("after the crash")) << c.what;
            TearDown();
            continue;
        }
        ASSERT_EQ(dialogs->messageBoxes.size(), 1) << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        const QString notice = dialogs->messageBoxes[0];
        EXPECT_TRUE(notice.startsWith(
            QStringLiteral("The settings file %1 was damaged (%2).").arg(path(), QLatin1String(c.reason))))
            << c.what << ": " << notice.toStdString();
        // Moved aside as they lay, and named in the notice.
        for (auto file = before.cbegin(); file != before.cend(); ++file) {
            const QString kept = moved + file.key().mid(QStringLiteral("Abacor.prefs").size());
            EXPECT_EQ(readAll(kept), file.value()) << c.what << ": " << file.key().toStdString();
            EXPECT_TRUE(notice.contains(kept)) << c.what << ": " << notice.toStdString();
        }
        // A new file.
        EXPECT_EQ(setting(kVersion), App::ShortVersion()) << c.what;
        EXPECT_EQ(loanCount(app.DB), 0) << c.what;
        TearDown();
    }
}

}   // namespace
