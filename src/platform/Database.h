#pragma once

// A small RAII wrapper over the SQLite C API.  SQL is never built from
// outside text: values always go through bound parameters.  Every failure
// carries sqlite3_errmsg.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArray>

#include <atomic>
#include <concepts>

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

    // Opens an existing file (create=false) or creates it (create=true),
    // for reading and writing.  SQLite's own recovery runs as it reads:
    // a journal a crash left is played back, a write-ahead log read.
    // Returns false and sets lastError() on failure.  A file that is not an
    // SQLite database fails here (the schema is read to probe it).  The
    // probe, and every statement after it, waits `busyTimeoutMs` for a lock
    // another program holds (setBusyTimeout).
    bool open(const QString& path, bool create, int busyTimeoutMs = 0);
    // Reads every committed row of an existing file into memory, writing
    // nothing beside it: the file itself where it keeps a rollback journal
    // and nothing lies beside it, else a private copy of the file with its
    // journal or log, recovered by SQLite there and removed once read.
    // Later changes stay in memory (isMemoryCopy); path() still names the
    // file.
    bool openIntoMemory(const QString& path);
    // Opens the file as it lies on disk, for reading only: a log or journal
    // beside it is neither read nor made, nothing is written, and no lock is
    // taken (immutable).
    bool openFileAlone(const QString& path);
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
    // SQLite's quick_check: true when it reports "ok"; otherwise false with
    // its first finding (or the error that stopped it) in lastError().
    bool quickCheck();
    // The journal mode in force ("delete", "wal", ...), lower case; empty
    // when it cannot be read.
    QString journalMode();

    // The file SQLite opens for `path`: every symbolic link on the way
    // resolved, a chain of them too, and "." and ".." after them (a final
    // link that leads nowhere yet gives the file SQLite would create).  Its
    // log and journal lie beside that file, not beside the link.
    static QString fileOpenedFor(const QString& path);

    // A write-ahead log or a journal with content lies beside `file` (the
    // file SQLite opens): its committed rows are not all in the file alone.
    static bool hasLogOrJournal(const QString& file);
    // A journal that SQLite would play back lies beside `file`: one that
    // begins with a journal's header, not one a commit left cold (empty,
    // or its header zeroed).
    static bool hasJournalToPlayBack(const QString& file);
    // What SQLite keeps beside a file, by the suffix added to its name: the
    // write-ahead log, the log's index and the rollback journal.
    static QStringList companionSuffixes();
    // What the first bytes of the file at `path` say of it.
    enum class Header {
        None,              // no file, or one that cannot be read
        Empty,             // a file of no bytes: SQLite takes it for an empty database
        NotSqlite,         // bytes that do not begin with SQLite's header
        RollbackJournal,   // SQLite's header, for a file that keeps a rollback journal
        WriteAheadLog,     // SQLite's header, for a file that keeps a write-ahead log
    };
    static Header headerOf(const QString& path);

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
    long long lastInsertRowId() const;
    int changes() const;

    sqlite3* handle() const { return mDb; }

private:
    friend class Statement;
    void setError();
    bool openWith(const QString& path, const QByteArray& name, int flags, int busyTimeoutMs = 0);
    void closeConnection();
    static int onBusy(void* self, int count);
    static int onCommit(void* self);
    sqlite3* mDb = nullptr;
    QString mPath;
    QString mLastError;
    int mLastErrorCode = 0;
    bool mMemoryCopy = false;
    int mBusyTimeoutMs = 0;
    std::atomic<int> mBusyWaits = 0;
    int mWaitedMs = 0;
    bool mWaitRanOut = false;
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
