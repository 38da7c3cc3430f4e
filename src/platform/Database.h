#pragma once

// A small RAII wrapper over the SQLite C API.  SQL is never built from
// outside text: values always go through bound parameters.  Every failure
// carries sqlite3_errmsg.

#include "platform/CopyOnWriteVfs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArray>

#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class Statement;

// What became of a statement run on the user's behalf.  When it failed,
// `notice` is the text of the "Database Error" notice: the words naming the
// failed action directly followed by SQLite's own message.
struct DatabaseOutcome {
    bool ok = true;
    QString notice;

    static QString title() { return QStringLiteral("Database Error"); }
    explicit operator bool() const { return ok; }
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file (create=false) or creates it (create=true).
    // Returns false and sets lastError() on failure.  A file that is not an
    // SQLite database fails here (the schema is read to probe it).  The
    // probe, and every statement after it, waits `busyTimeoutMs` for a lock
    // another program holds (setBusyTimeout).
    bool open(const QString& path, bool create, int busyTimeoutMs = 0);
    // Opens an existing file for reading only, writing nothing anywhere,
    // and reads every committed row: also those still in a write-ahead log
    // ("-wal") or to be rolled back from a journal ("-journal") that a
    // program left behind when it stopped.
    //  * no log or journal (or an empty one): the file alone, opened as
    //    immutable, so SQLite makes nothing beside it;
    //  * otherwise the file with its log or journal, read copy-on-write
    //    (openCopyOnWrite).
    // The connection never folds the log into the file, not even on close.
    bool openReadOnly(const QString& path);
    // Opens the file for reading only as any reader does, under SQLite's
    // locks, with the log beside it as another program that uses the file
    // keeps it, and begins one read transaction that lasts until the close:
    // every statement reads the same state of the file.  A lock another
    // program holds is waited for `busyTimeoutMs` (setBusyTimeout).
    bool openReader(const QString& path, int busyTimeoutMs);
    // Opens the file as it lies on disk, for reading only: a log or journal
    // beside it is neither read nor made, nothing is written, and no lock is
    // taken (immutable).
    bool openFileAlone(const QString& path);
    // Reads the file with its log or journal where they lie, as SQLite
    // reads them after a crash, and writes nothing anywhere: what SQLite
    // writes meanwhile (a journal rolled back, the log's index) stays in
    // memory, which grows with that and not with the file.  No lock is
    // taken: a write another program makes meanwhile may be read half-done,
    // unless the caller keeps other programs out (DatabaseCheck).
    // Statements cannot change the database.
    bool openCopyOnWrite(const QString& path);
    // The connection reads copy-on-write (see openCopyOnWrite).
    bool readsCopyOnWrite() const { return mCopyOnWrite != nullptr; }
    // Copies the open database into a new one in memory, which takes its
    // place: later changes stay in memory and the file is closed untouched.
    // path() still names the file.
    bool copyToMemory();
    // A new, empty database in memory standing in for the file at `path`.
    bool openEmptyInMemory(const QString& path);
    bool isMemoryCopy() const { return mMemoryCopy; }
    void close();
    bool isOpen() const { return mDb != nullptr; }
    QString path() const { return mPath; }

    // How long a statement waits for another connection's lock before it
    // fails with "database is locked".  Once a wait has run out, later
    // statements do not wait again (they fail at once while the lock is
    // still held) until this connection has written again: a file held by
    // another program costs one wait, not one per statement.
    void setBusyTimeout(int ms);
    // The timeout set last, 0 when none.
    int busyTimeout() const { return mBusyTimeoutMs; }
    // How many times a statement began to wait for another connection's
    // lock since the open (read from any thread: a watcher may see a
    // statement begin to wait).
    int busyWaits() const { return mBusyWaits; }
    // The last failure was another connection's lock ("database is locked").
    bool lastErrorIsBusy() const;
    // Whether closing the last connection folds the write-ahead log back
    // into the file.  Off from the open on, so that no open, probe or close
    // writes a log into a file before it is known to be sound: whoever has
    // found it sound turns it on.  A connection opened read-only keeps it
    // off.
    void setCheckpointOnClose(bool on);
    // Ties each cycle of the write-ahead log (from the log's start, or from
    // a fold that emptied it, to the next such fold) to the state of the
    // file it began from.  From now on this connection folds the log into
    // the file itself, once a commit leaves `foldFrames` frames or more in
    // it and no other program reads or writes the file (SQLite's own folds
    // are off), and `write` runs in the first transaction this connection
    // writes in each cycle, after that transaction's first change and
    // before it commits, to store the mark; the transaction commits with
    // it, or fails with it.  A statement that changes the file on its own
    // gets a transaction of its own then.  A commit that finds the log
    // begun anew by another program since this connection's mark (its
    // salts changed) leaves a mark due in that cycle.  A log that is not
    // empty as this is called is folded in now; when it cannot be (another
    // program uses the file), the cycle it is in gets no mark of this
    // connection's.  Nothing is written here but that fold.  A statement of
    // a kind that may not run in a transaction (VACUUM, ATTACH, a pragma)
    // carries no mark.  Only a connection that writes a write-ahead log;
    // false otherwise.
    struct LogMark {
        std::function<bool(Database&)> write;
        int foldFrames = 1000;
    };
    bool markLogCycles(LogMark mark);
    // SQLite's quick_check: true when it reports "ok"; otherwise false with
    // its first finding (or the error that stopped it) in lastError().
    bool quickCheck();

    // The file SQLite opens for `path`: every symbolic link on the way
    // resolved, a chain of them too, and "." and ".." after them (a final
    // link that leads nowhere yet gives the file SQLite would create).  Its
    // log and journal lie beside that file, not beside the link.
    static QString fileOpenedFor(const QString& path);

    // A write-ahead log or a journal with content lies beside `file` (the
    // file SQLite opens): its committed rows are not all in the file alone.
    static bool hasLogOrJournal(const QString& file);
    // The first 100 bytes of an SQLite file start with this text.
    static bool hasSqliteHeader(const QString& path);

    // Runs one or more statements without parameters; false + lastError().
    bool exec(const QString& sql);
    // Prepares one statement; on failure the Statement is invalid and
    // lastError() says why.
    Statement prepare(const QString& sql);

    QString lastError() const { return mLastError; }
    // The failure just met, as the notice that reports it:
    // `failedAction` + lastError(), e.g. "Not able to add record to Abacor
    // Database. Error: " + "UNIQUE constraint failed: ...".
    DatabaseOutcome failure(const QString& failedAction) const;
    // Runs `statement` (prepared and bound by the caller) to its end.  A
    // failure at any step, the prepare included, comes back as failure().
    DatabaseOutcome run(Statement& statement, const QString& failedAction);
    // SQLite's (extended) result code of the last failure, 0 when none.
    int lastErrorCode() const { return mLastErrorCode; }
    // The last failure says the file is damaged or is no database at all.
    bool lastErrorIsDamage() const;
    // The last failure says the location refused to be written: the file
    // or its folder is read-only, or what SQLite makes beside the file (a
    // journal, a write-ahead log) could not be made or opened.
    bool lastErrorIsWriteRefusal() const;
    // A transaction begun with BEGIN is open (not ended nor undone by the
    // database after a failure).
    bool inTransaction() const;
    // Of the last statement run by the caller (not of a mark stored with it).
    long long lastInsertRowId() const;
    int changes() const;

    sqlite3* handle() const { return mDb; }

private:
    friend class Statement;
    void setError();
    // `firstSql`, when given, runs before anything is read.
    bool openWith(const QString& path, const QByteArray& name, int flags, const char* vfs = nullptr,
                  const char* firstSql = nullptr, int busyTimeoutMs = 0);
    void closeConnection();
    static int onBusy(void* self, int count);
    static int onCommit(void* self);
    static void onRollback(void* self);
    static int onLogCommit(void* self, sqlite3* db, const char* name, int frames);
    // Before a statement steps: whether it gets a transaction of its own,
    // begun here, for the cycle's mark to go in with its change.
    bool beginForMark(sqlite3_stmt* stmt);
    // After a statement that may have changed the file: stores the cycle's
    // mark when it is due and the transaction has changed the file.
    bool markAfterChange(sqlite3_stmt* stmt);
    // Ends the transaction beginForMark began: commits it after `rc`
    // (SQLITE_DONE), else undoes it.  The result code of the whole.
    int endOwnTransaction(int rc);
    // Folds the log into the file when a commit left it long enough.
    void foldIfDue();
    bool fold();
    // The salts of the log's header: they change whenever the log begins
    // anew.  Nothing when the log cannot be read.
    std::optional<QByteArray> logSalts() const;
    sqlite3* mDb = nullptr;
    std::unique_ptr<CopyOnWriteVfs::Session> mCopyOnWrite;
    bool mReadOnly = false;
    QString mPath;
    QString mLastError;
    int mLastErrorCode = 0;
    bool mMemoryCopy = false;
    int mBusyTimeoutMs = 0;
    std::atomic<int> mBusyWaits = 0;
    int mWaitedMs = 0;
    bool mWaitRanOut = false;

    // The marks of the log's cycles (markLogCycles).
    LogMark mLogMark;
    bool mMarkDue = false;               // the cycle the next write goes into has no mark of this connection's
    bool mMarking = false;               // the mark is being written
    bool mMarkedInTransaction = false;   // the open transaction holds the mark
    bool mMarkCommitted = false;         // ... and has committed: its log is the marked one
    // The salts of the cycle that holds the mark, or of the cycle left
    // unmarked; nothing until a commit reads them.
    std::optional<QByteArray> mMarkedSalts;
    bool mFoldDue = false;
    // The caller's last statement's counts, where a mark was written since.
    std::optional<long long> mCallerRowId;
    std::optional<int> mCallerChanges;
};

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return mStmt != nullptr; }

    // Parameters count from 1 as in SQLite.  Each returns false on failure.
    // Any integer type binds as a 64-bit integer and a bool as 1 or 0, so
    // bind(1, 3) and bind(1, true) need no cast.  A C string would turn
    // into a bool without a word: pass a QString.
    bool bind(int index, const QString& text);
    bool bind(int index, double value);
    bool bind(int index, bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) bool bind(int index, T value)
    {
        return bindInt64(index, static_cast<long long>(value));
    }
    bool bind(int index, const char* text) = delete;

    // Steps once: true while a row is available.  After the last row (or an
    // error) it returns false; check ok() to tell the two apart.
    bool next();
    // Runs to completion (for INSERT/UPDATE/DELETE); false on error.
    bool run();
    bool ok() const { return mOk; }
    bool reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString text(int column) const;
    long long int64(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    // The column of that name, compared without regard to case; -1 if none.
    int columnIndex(const QString& name) const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : mDb(db), mStmt(stmt) {}
    bool bindInt64(int index, long long value);
    bool bound(int rc);
    Database* mDb = nullptr;
    sqlite3_stmt* mStmt = nullptr;
    bool mOk = true;
};
