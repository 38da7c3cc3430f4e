#include "platform/Database.h"

#include "platform/CopyOnWriteVfs.h"
#include "platform/SystemErrorVfs.h"
#include "platform/Utf8Text.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

Database::~Database() { close(); }

namespace {

// SQLite's words for the last error of `db`, and for one the system gave
// (a read or write refused) the system's too: "disk I/O error" alone does
// not say that the disk is full or the file past its size limit.  The
// system's reason is the one the failing call met (SystemErrorVfs), else
// the one SQLite was told.
QString errorText(sqlite3* db, const char* sqliteWords)
{
    QString text = QString::fromUtf8(sqliteWords ? sqliteWords : sqlite3_errmsg(db));
    const int primary = sqlite3_extended_errcode(db) & 0xFF;
    const int met = SystemErrorVfs::lastErrno();
    const int system = met != 0 ? met : sqlite3_system_errno(db);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && system != 0)
        text += QStringLiteral(": ") + qt_error_string(system);
    return text;
}

}   // namespace

void Database::setError()
{
    mLastError = mDb ? errorText(mDb, nullptr) : QStringLiteral("no database is open");
    mLastErrorCode = mDb ? sqlite3_extended_errcode(mDb) : SQLITE_MISUSE;
}

bool Database::lastErrorIsDamage() const
{
    const int primary = mLastErrorCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Database::lastErrorIsBusy() const { return (mLastErrorCode & 0xFF) == SQLITE_BUSY; }

bool Database::lastErrorIsWriteRefusal() const
{
    const int primary = mLastErrorCode & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

bool Database::openWith(const QString& path, const QByteArray& name, int flags, const char* vfs, const char* firstSql,
                        int busyTimeoutMs)
{
    close();
    mLastError.clear();
    mLastErrorCode = 0;
    mPath = path;
    // The system's files through a VFS that keeps the system's reason for
    // a failure (see errorText).
    SystemErrorVfs::forget();
    const int rc = sqlite3_open_v2(name.constData(), &mDb, flags, vfs ? vfs : SystemErrorVfs::name());
    if (rc != SQLITE_OK) {
        setError();
        if (mDb && mLastError.isEmpty())
            mLastError = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(mDb, 1);
    mReadOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // A log beside the file may not be the file's own: nothing folds it in
    // on close, not even the close of a probe that failed below, until the
    // caller has found the file sound.
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_commit_hook(mDb, &Database::onCommit, this);
    sqlite3_rollback_hook(mDb, &Database::onRollback, this);
    mBusyWaits = 0;
    mWaitRanOut = false;
    setBusyTimeout(busyTimeoutMs);
    // SQLite opens any file lazily; reading the schema proves it is a database.
    Statement probe;
    if (!firstSql || exec(QString::fromLatin1(firstSql)))
        probe = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe.isValid() || (!probe.next() && !probe.ok())) {
        const QString why = mLastError;
        const int code = mLastErrorCode;
        probe = Statement();
        close();
        mLastError = why;
        mLastErrorCode = code;
        return false;
    }
    return true;
}

bool Database::open(const QString& path, bool create, int busyTimeoutMs)
{
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    return openWith(path, QFile::encodeName(path), flags, nullptr, nullptr, busyTimeoutMs);
}

bool Database::openReadOnly(const QString& path)
{
    if (!hasLogOrJournal(fileOpenedFor(path)))
        return openFileAlone(path);   // every committed row is in the file
    return openCopyOnWrite(path);
}

bool Database::openReader(const QString& path, int busyTimeoutMs)
{
    // The read transaction begins with the probe of the schema and lasts.
    return openWith(path, QFile::encodeName(path), SQLITE_OPEN_READONLY, nullptr, "BEGIN", busyTimeoutMs);
}

bool Database::openFileAlone(const QString& path)
{
    // A file: URI carries the parameter; the path is percent-encoded, so no
    // character of it can add another one.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    return openWith(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool Database::openCopyOnWrite(const QString& path)
{
    close();
    const QByteArray file = QFile::encodeName(fileOpenedFor(path));
    QString why;
    std::unique_ptr<CopyOnWriteVfs::Session> session = CopyOnWriteVfs::Session::begin(file, &why);
    if (!session) {
        mLastError = why;
        mLastErrorCode = SQLITE_CANTOPEN;
        return false;
    }
    // Read and write, so that SQLite can roll a journal back or build the
    // log's index, in memory; the exclusive locking mode keeps that index in
    // memory of its own; query_only keeps statements from changing anything.
    if (!openWith(path, file, SQLITE_OPEN_READWRITE, CopyOnWriteVfs::name(), "PRAGMA locking_mode=EXCLUSIVE") ||
        !exec(QStringLiteral("PRAGMA query_only=1"))) {
        // A file that could not be read says which, and why.
        const QString refused = session->failure();
        const QString why = refused.isEmpty() ? mLastError : refused;
        const int code = refused.isEmpty() ? mLastErrorCode : SQLITE_CANTOPEN;
        close();
        mLastError = why;
        mLastErrorCode = code;
        return false;
    }
    mReadOnly = true;
    mCopyOnWrite = std::move(session);
    return true;
}

QString Database::fileOpenedFor(const QString& path)
{
    // SQLite's own answer: the default VFS names the file it opens.
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const QByteArray name = QFile::encodeName(path);
    if (!vfs || name.isEmpty())
        return path;
    QByteArray full(vfs->mxPathname + 1, '\0');
    // SQLITE_OK_SYMLINK (a link was resolved) is a success too.
    if ((vfs->xFullPathname(vfs, name.constData(), int(full.size()), full.data()) & 0xFF) != SQLITE_OK)
        return path;
    return QFile::decodeName(full.constData());
}

bool Database::copyToMemory()
{
    if (!mDb) {
        setError();
        return false;
    }
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        mLastError = QString::fromUtf8(sqlite3_errmsg(memory));
        mLastErrorCode = sqlite3_extended_errcode(memory);
        sqlite3_close(memory);
        return false;
    }
    sqlite3_extended_result_codes(memory, 1);
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", mDb, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_extended_errcode(memory);
    if (backup) {
        const int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            rc = finished;
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        mLastError = QString::fromUtf8(sqlite3_errmsg(memory));
        mLastErrorCode = sqlite3_extended_errcode(memory);
        sqlite3_close(memory);
        return false;
    }
    closeConnection();
    mDb = memory;
    mMemoryCopy = true;
    return true;
}

bool Database::openEmptyInMemory(const QString& path)
{
    if (!openWith(path, QByteArrayLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return false;
    mMemoryCopy = true;
    return true;
}

void Database::closeConnection()
{
    if (mDb) {
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
    mReadOnly = false;
    mCopyOnWrite.reset();
    mLogMark = LogMark();
    mMarkDue = mMarking = mMarkedInTransaction = mMarkCommitted = mFoldDue = false;
    mMarkedSalts.reset();
    mCallerRowId.reset();
    mCallerChanges.reset();
}

void Database::close()
{
    closeConnection();
    mMemoryCopy = false;
}

void Database::setBusyTimeout(int ms)
{
    mBusyTimeoutMs = ms;
    if (mDb)
        sqlite3_busy_handler(mDb, ms > 0 ? &Database::onBusy : nullptr, this);
}

// SQLite calls this while another connection holds the lock a statement
// needs, `count` being the number of calls before for the same statement.
// It waits in growing steps, as SQLite's own timeout does, and gives up when
// the steps add up to the timeout.
int Database::onBusy(void* self, int count)
{
    auto* db = static_cast<Database*>(self);
    if (count == 0) {
        if (db->mWaitRanOut)
            return 0;
        ++db->mBusyWaits;
        db->mWaitedMs = 0;
    }
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);
    const int left = db->mBusyTimeoutMs - db->mWaitedMs;
    if (left <= 0) {
        db->mWaitRanOut = true;
        return 0;
    }
    const int step = std::min(kSteps[std::min(count, kStepCount - 1)], left);
    sqlite3_sleep(step);
    db->mWaitedMs += step;
    return 1;
}

// A transaction that wrote commits: the lock was this connection's, so the
// next statement that meets another's lock waits for it again.
int Database::onCommit(void* self)
{
    auto* db = static_cast<Database*>(self);
    db->mWaitRanOut = false;
    if (db->mMarkedInTransaction) {
        db->mMarkedInTransaction = false;
        db->mMarkCommitted = true;
    }
    return 0;
}

// A transaction was undone (by ROLLBACK, or by SQLite after a failure, a
// failed commit too): the mark it held is gone with it.
void Database::onRollback(void* self)
{
    auto* db = static_cast<Database*>(self);
    db->mMarkedInTransaction = false;
    db->mMarkCommitted = false;
}

// A commit has written `frames` in all to the write-ahead log.
int Database::onLogCommit(void* self, sqlite3*, const char*, int frames)
{
    auto* db = static_cast<Database*>(self);
    const std::optional<QByteArray> salts = db->logSalts();
    if (db->mMarkCommitted) {
        // The mark is in the cycle the log is in now (when its salts cannot
        // be read, in the one the next commit finds).
        db->mMarkCommitted = false;
        db->mMarkDue = false;
        db->mMarkedSalts = salts;
    } else if (salts) {
        if (!db->mMarkedSalts)
            db->mMarkedSalts = salts;
        else if (*salts != *db->mMarkedSalts)
            db->mMarkDue = true;   // another program began the log anew
    }
    if (frames >= db->mLogMark.foldFrames)
        db->mFoldDue = true;
    return SQLITE_OK;
}

std::optional<QByteArray> Database::logSalts() const
{
    const char* wal = sqlite3_filename_wal(sqlite3_db_filename(mDb, "main"));
    if (!wal)
        return std::nullopt;
    const int fd = ::open(wal, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    char header[32];
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (got < 0)
        return std::nullopt;
    // No header yet (the log is empty): no cycle.
    if (got < ssize_t(sizeof header))
        return QByteArray();
    return QByteArray(header + 16, 8);
}

bool Database::markLogCycles(LogMark mark)
{
    if (!mDb || mReadOnly || mMemoryCopy || !mark.write)
        return false;
    Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
    if (!mode.next() || mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return false;
    mode = Statement();
    mLogMark = std::move(mark);
    mMarkedInTransaction = mMarkCommitted = mFoldDue = false;
    mMarkedSalts.reset();
    // In place of SQLite's own folds, which would begin a cycle the
    // connection does not see begin.
    sqlite3_wal_hook(mDb, &Database::onLogCommit, this);
    const char* wal = sqlite3_filename_wal(sqlite3_db_filename(mDb, "main"));
    if (wal && QFileInfo(QFile::decodeName(wal)).size() > 0 && !fold()) {
        // Frames another program keeps from being folded in: their cycle may
        // hold a mark already, so it gets none of this connection's.
        mMarkDue = false;
        mMarkedSalts = logSalts();
    } else {
        mMarkDue = true;
    }
    return true;
}

bool Database::fold()
{
    // No wait: a program that reads or writes the file keeps the log, and
    // a later commit tries again.
    sqlite3_busy_handler(mDb, nullptr, nullptr);
    const int rc = sqlite3_wal_checkpoint_v2(mDb, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    setBusyTimeout(mBusyTimeoutMs);
    if (rc != SQLITE_OK)
        return false;
    // The log is empty: the next write begins a cycle.
    mMarkDue = true;
    mMarkedSalts.reset();
    return true;
}

void Database::foldIfDue()
{
    if (!mFoldDue || mMarking || !mDb || !sqlite3_get_autocommit(mDb))
        return;
    mFoldDue = false;
    fold();
}

namespace {

// The first word of a statement's text, in capitals, past blanks and
// comments.
QByteArray firstWord(const char* sql)
{
    const char* p = sql ? sql : "";
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else {
            break;
        }
    }
    QByteArray word;
    while (std::isalpha(static_cast<unsigned char>(*p)))
        word += char(std::toupper(static_cast<unsigned char>(*p++)));
    return word;
}

// A statement that changes rows or tables and may run inside a
// transaction (VACUUM, ATTACH and some pragmas may not).
bool changesWithinATransaction(sqlite3_stmt* stmt)
{
    static const QList<QByteArray> kinds{"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH", "CREATE", "DROP", "ALTER"};
    return kinds.contains(firstWord(sqlite3_sql(stmt)));
}

}   // namespace

bool Database::beginForMark(sqlite3_stmt* stmt)
{
    if (!mLogMark.write || !mMarkDue || mMarking || !sqlite3_get_autocommit(mDb))
        return false;
    if (sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) != 0 || sqlite3_stmt_busy(stmt) ||
        !changesWithinATransaction(stmt))
        return false;
    return sqlite3_exec(mDb, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::markAfterChange(sqlite3_stmt* stmt)
{
    if (!mLogMark.write || !mMarkDue || mMarking || mMarkedInTransaction)
        return true;
    if (sqlite3_stmt_readonly(stmt) || sqlite3_get_autocommit(mDb) ||
        sqlite3_txn_state(mDb, "main") != SQLITE_TXN_WRITE)
        return true;
    const long long rowId = sqlite3_last_insert_rowid(mDb);
    const int changed = sqlite3_changes(mDb);
    mMarking = true;
    const bool stored = mLogMark.write(*this);
    mMarking = false;
    mCallerRowId = rowId;
    mCallerChanges = changed;
    if (stored)
        mMarkedInTransaction = true;
    return stored;
}

int Database::endOwnTransaction(int rc)
{
    if (rc == SQLITE_DONE) {
        if (sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return SQLITE_DONE;
        setError();
        rc = mLastErrorCode;
    }
    if (!sqlite3_get_autocommit(mDb))
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void Database::setCheckpointOnClose(bool on)
{
    if (mDb && !mReadOnly)
        sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

bool Database::quickCheck()
{
    mLastError.clear();
    mLastErrorCode = 0;
    Statement check = prepare(QStringLiteral("PRAGMA quick_check(1)"));
    if (!check.isValid())
        return false;
    if (!check.next()) {
        if (check.ok()) {
            mLastError = QStringLiteral("the check gave no answer");
            mLastErrorCode = SQLITE_CORRUPT;
        }
        return false;
    }
    QString answer = check.text(0);
    if (answer == QLatin1String("ok"))
        return true;
    // The finding itself, without the line that names the schema checked.
    const QString schemaLine = QStringLiteral("*** in database main ***\n");
    if (answer.startsWith(schemaLine))
        answer.remove(0, schemaLine.size());
    mLastError = answer;
    mLastErrorCode = SQLITE_CORRUPT;
    return false;
}

namespace {
QByteArray fileHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return f.read(100);
}
}   // namespace

bool Database::hasLogOrJournal(const QString& file)
{
    for (const char* suffix : {"-wal", "-journal"}) {
        const QFileInfo companion(file + QLatin1String(suffix));
        if (companion.exists() && companion.size() > 0)
            return true;
    }
    return false;
}

bool Database::hasSqliteHeader(const QString& path)
{
    return fileHeader(path).startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

bool Database::exec(const QString& sql)
{
    if (!mDb) {
        setError();
        return false;
    }
    // Statement by statement, each as any statement runs (a change may
    // carry the log's mark).
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    while (next && *next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        SystemErrorVfs::forget();
        if (sqlite3_prepare_v2(mDb, next, -1, &stmt, &tail) != SQLITE_OK) {
            setError();
            sqlite3_finalize(stmt);
            return false;
        }
        next = tail;
        if (!stmt)
            continue;   // blanks or a comment
        Statement statement(this, stmt);
        if (!statement.run())
            return false;
    }
    return true;
}

Statement Database::prepare(const QString& sql)
{
    if (!mDb) {
        setError();
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    SystemErrorVfs::forget();
    if (sqlite3_prepare_v2(mDb, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        setError();
        sqlite3_finalize(stmt);
        return {};
    }
    return Statement(this, stmt);
}

DatabaseOutcome Database::failure(const QString& failedAction) const { return {false, failedAction + mLastError}; }

DatabaseOutcome Database::run(Statement& statement, const QString& failedAction)
{
    // A statement whose prepare failed is invalid; its message is already in
    // mLastError, and running it changes nothing.
    if (!statement.isValid() || !statement.ok() || !statement.run())
        return failure(failedAction);
    return {};
}

bool Database::inTransaction() const { return mDb && sqlite3_get_autocommit(mDb) == 0; }

long long Database::lastInsertRowId() const
{
    if (mCallerRowId)
        return *mCallerRowId;
    return mDb ? sqlite3_last_insert_rowid(mDb) : 0;
}
int Database::changes() const
{
    if (mCallerChanges)
        return *mCallerChanges;
    return mDb ? sqlite3_changes(mDb) : 0;
}

Statement::~Statement() { sqlite3_finalize(mStmt); }

Statement::Statement(Statement&& other) noexcept : mDb(other.mDb), mStmt(other.mStmt), mOk(other.mOk)
{
    other.mStmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(mStmt);
        mDb = other.mDb;
        mStmt = other.mStmt;
        mOk = other.mOk;
        other.mStmt = nullptr;
    }
    return *this;
}

// A failed bind leaves SQLite's own message in lastError(), as every other
// failure does.
bool Statement::bound(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    mOk = false;
    mDb->setError();
    return false;
}

bool Statement::bind(int index, const QString& text)
{
    if (!mStmt)
        return false;
    const QByteArray utf8 = text.toUtf8();
    return bound(sqlite3_bind_text(mStmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

bool Statement::bindInt64(int index, long long value)
{
    return mStmt && bound(sqlite3_bind_int64(mStmt, index, value));
}

bool Statement::bind(int index, bool value) { return bindInt64(index, value ? 1 : 0); }

bool Statement::bind(int index, double value) { return mStmt && bound(sqlite3_bind_double(mStmt, index, value)); }


bool Statement::next()
{
    if (!mStmt) {
        mOk = false;
        return false;
    }
    Database& db = *mDb;
    SystemErrorVfs::forget();
    if (!db.mMarking) {
        db.mCallerRowId.reset();
        db.mCallerChanges.reset();
    }
    const bool ownTransaction = db.beginForMark(mStmt);
    int rc = sqlite3_step(mStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db.setError();   // before anything else runs on the connection
    else if (rc == SQLITE_DONE && !db.markAfterChange(mStmt))
        rc = db.mLastErrorCode != 0 ? db.mLastErrorCode : SQLITE_ERROR;
    if (ownTransaction)
        rc = db.endOwnTransaction(rc);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        mOk = false;
        return false;
    }
    db.foldIfDue();
    return false;
}

bool Statement::run()
{
    while (next()) {
    }
    return mOk;
}

bool Statement::reset()
{
    mOk = true;
    return mStmt && sqlite3_reset(mStmt) == SQLITE_OK;
}

int Statement::columnCount() const { return mStmt ? sqlite3_column_count(mStmt) : 0; }

QString Statement::columnName(int column) const
{
    return mStmt ? QString::fromUtf8(sqlite3_column_name(mStmt, column)) : QString();
}

QString Statement::text(int column) const
{
    if (!mStmt)
        return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    // Stored text comes back as it was written, a leading U+FEFF included.
    return p ? Utf8Text::decode(QByteArrayView(p, sqlite3_column_bytes(mStmt, column))) : QString();
}

long long Statement::int64(int column) const { return mStmt ? sqlite3_column_int64(mStmt, column) : 0; }
double Statement::real(int column) const { return mStmt ? sqlite3_column_double(mStmt, column) : 0.0; }
bool Statement::isNull(int column) const { return !mStmt || sqlite3_column_type(mStmt, column) == SQLITE_NULL; }

int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
