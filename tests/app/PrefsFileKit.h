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
    // row, closed (so the write-ahead log is folded back into it).
    static void makeFile(const char* journalMode = "WAL");

    // A start of the app on a file with a log beside it: without a word
    // when `ownLog`, else with one notice that the file cannot be read with
    // the log beside it for `reason`, naming where the log is kept (`kept`
    // and "-wal").
    void startFindingTheLog(bool ownLog, const QString& reason, const QString& kept, const char* what);
    // After a start that found a log not the file's own: what lay in the
    // folder before it (`before`, folderContents) is kept aside byte for
    // byte under `kept` (the file's name with its ".damaged-..." stamp),
    // unless `ownLog`; then, the app closed and started again, the next
    // start finds the file as the session left it, with `profiles`
    // profiles, without a word.
    void expectKeptAsideAndTheNextStartSilent(const QMap<QString, QByteArray>& before, const QString& kept, bool ownLog,
                                              long long profiles, const char* what);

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

// Runs `sql` on the file at `path` through a connection of its own in a
// child process that the kernel ends (SIGXFSZ) as the transaction first
// writes past the file's size: a file-size limit at that size, the signal
// at its default.  In rollback mode the transaction's journal is then
// whole and synced, and its pages before the first new one are in the
// file.  False when the child ended otherwise.
bool writeUntilTheFileGrows(const QString& path, const QString& sql);
// Runs `sql` on the file at `path` through a connection of its own in a
// child process that the kernel ends (SIGSYS, a seccomp filter) as it
// deletes a file: in rollback mode, as the transaction's journal is deleted
// once the whole transaction is in the file.  False when the child ended
// otherwise.
bool writeUntilAFileIsDeleted(const QString& path, const QString& sql);

// A start of the program in a child process that the kernel ends as the
// start first deletes a file (as a new file's journal goes once the file
// has switched to its write-ahead log), or as it first asks for what it
// wrote to be on disk (a new file's journal, before the file is written).
// False when the child ended otherwise.
bool startEndedAtTheFirstDelete();
bool startEndedAtTheFirstSync();

// The write-ahead log of another database, put beside `path` as its log
// (and the log's index, when `withIndex`), as a file copied in over an old
// one leaves it: `sql` builds that database in WAL mode, and its connection
// closes without folding the log into it.
void putForeignLog(const QString& path, const QString& sql, bool withIndex);
// A small database, all of it in the log: one table of 50 rows.
extern const char* const kSmallForeignDatabase;
