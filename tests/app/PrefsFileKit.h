#pragma once

// What the tests of the settings file share: the fixture that starts each
// test with no settings file, files made as the program leaves them, a log
// of another database, and a crash made by killing a child process.

#include "app/App.h"
#include "platform/Clock.h"

#include "FailureRecorder.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
// Names and contents of every file in a folder.
QMap<QString, QByteArray> folderContents(const QString& folder);

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString folder() { return QFileInfo(App::defaultDatabasePath()).absolutePath(); }
    static QString path() { return App::defaultDatabasePath(); }

    // A file as the program leaves it: its tables, a few settings and a loan
    // row, closed; in WAL mode as an earlier version left it, where asked.
    static void makeFile(const char* journalMode = "DELETE");

    FailureRecorder failures;
    FailureRecorder* dialogs = &failures;
    ManualClock* clock = nullptr;
};

// The names in the Loans table, as the loan list shows them (by name).
QStringList loanNames(Database& db);
// The number of loan profiles in the open database.
long long loanCount(Database& db);

// Runs `work` in a child process that is killed (SIGKILL) the moment it
// returns: nothing is closed, so nothing written is folded back into a file
// and no journal is rolled back.  False when the child failed before its end.
bool killedAfter(const std::function<bool()>& work);
// Runs `write` on the settings file in a child process killed the moment it
// returns (killedAfter).
bool writeThenKill(const std::function<bool(App&)>& write);

// A good file as the program leaves it, with `profiles` loan profiles.
void makeFileWithProfiles(int profiles);
// Adds `count` loan profiles named "<prefix> 1" and on, each in a
// transaction of its own, as the program adds them.
bool addProfiles(Database& db, int count, const QString& prefix);

// The write-ahead log of another database, put beside `path` as its log
// (and the log's index, when `withIndex`), as a file copied in over an old
// one leaves it: `sql` builds that database in WAL mode, and the log is
// taken before its connection closes.
void putForeignLog(const QString& path, const QString& sql, bool withIndex);
// A small database, all of it in the log: one table of 50 rows.
extern const char* const kSmallForeignDatabase;
