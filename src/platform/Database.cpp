#include "platform/Database.h"

#include "platform/CopyOnWriteVfs.h"
#include "platform/SystemErrorVfs.h"
#include "platform/Utf8Text.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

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

// A transaction that wrote has committed: the lock was this connection's,
// so the next statement that meets another's lock waits for it again.
int Database::onCommit(void* self)
{
    static_cast<Database*>(self)->mWaitRanOut = false;
    return 0;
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
    char* err = nullptr;
    SystemErrorVfs::forget();
    const int rc = sqlite3_exec(mDb, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        mLastError = errorText(mDb, err);
        mLastErrorCode = sqlite3_extended_errcode(mDb);
        sqlite3_free(err);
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

long long Database::lastInsertRowId() const { return mDb ? sqlite3_last_insert_rowid(mDb) : 0; }
int Database::changes() const { return mDb ? sqlite3_changes(mDb) : 0; }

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
    SystemErrorVfs::forget();
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        mOk = false;
        mDb->setError();
    }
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
