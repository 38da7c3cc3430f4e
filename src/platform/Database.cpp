#include "platform/Database.h"

#include "platform/SystemErrorVfs.h"
#include "platform/Utf8Text.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

bool Database::openWith(const QString& path, const QByteArray& name, int flags, int busyTimeoutMs)
{
    close();
    mLastError.clear();
    mLastErrorCode = 0;
    mPath = path;
    // The system's files through a VFS that keeps the system's reason for
    // a failure (see errorText).
    SystemErrorVfs::forget();
    const int rc = sqlite3_open_v2(name.constData(), &mDb, flags, SystemErrorVfs::name());
    if (rc != SQLITE_OK) {
        setError();
        if (mDb && mLastError.isEmpty())
            mLastError = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(mDb, 1);
    // A write-ahead log (of a file an earlier version left, or of another
    // program's) is never folded in by a close: only by a change of the
    // journal mode, once the file is found whole.
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_commit_hook(mDb, &Database::onCommit, this);
    mBusyWaits = 0;
    mWaitRanOut = false;
    setBusyTimeout(busyTimeoutMs);
    // SQLite opens any file lazily; reading the schema proves it is a
    // database, and plays back a journal a crash left beside it.
    Statement probe = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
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
    return openWith(path, QFile::encodeName(path), flags, busyTimeoutMs);
}

bool Database::openIntoMemory(const QString& path)
{
    const QString file = fileOpenedFor(path);
    const Header header = headerOf(file);
    if (header != Header::WriteAheadLog && !hasLogOrJournal(file))
        return openWith(path, QFile::encodeName(path), SQLITE_OPEN_READONLY) && copyToMemory();
    // SQLite plays a journal back, or reads a log (with an index it makes
    // beside it), only where it may write beside the file: in a copy of
    // the three, in a folder of this program's, which goes once the rows
    // are in memory.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        mLastError = folder.errorString();
        mLastErrorCode = SQLITE_CANTOPEN;
        return false;
    }
    const QString copy = folder.filePath(QStringLiteral("settings"));
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const QString from = file + QLatin1String(suffix);
        if (*suffix && !QFileInfo::exists(from))
            continue;
        QFile original(from);
        if (!original.copy(copy + QLatin1String(suffix))) {
            mLastError =
                QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(from), original.errorString());
            mLastErrorCode = SQLITE_CANTOPEN;
            return false;
        }
    }
    if (!openWith(copy, QFile::encodeName(copy), SQLITE_OPEN_READWRITE) || !copyToMemory())
        return false;
    mPath = path;
    return true;
}

bool Database::openFileAlone(const QString& path)
{
    // A file: URI carries the parameter; the path is percent-encoded, so no
    // character of it can add another one.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    return openWith(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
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
    static_cast<Database*>(self)->mWaitRanOut = false;
    return 0;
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

QString Database::journalMode()
{
    Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
    return mode.next() ? mode.text(0).toLower() : QString();
}

bool Database::hasLogOrJournal(const QString& file)
{
    for (const char* suffix : {"-wal", "-journal"}) {
        const QFileInfo companion(file + QLatin1String(suffix));
        if (companion.exists() && companion.size() > 0)
            return true;
    }
    return false;
}

bool Database::hasJournalToPlayBack(const QString& file)
{
    QFile journal(file + QStringLiteral("-journal"));
    static const QByteArray kMagic = QByteArray::fromHex("d9d505f920a163d7");
    return journal.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && journal.read(kMagic.size()) == kMagic;
}

QStringList Database::companionSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

Database::Header Database::headerOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Header::None;
    const QByteArray header = file.read(100);
    if (header.isEmpty())
        return file.size() == 0 ? Header::Empty : Header::None;
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Header::NotSqlite;
    // The file format's write and read versions: 2 for a file that keeps a
    // write-ahead log, 1 for one that keeps a rollback journal.
    return header.size() >= 20 && header[18] == 2 && header[19] == 2 ? Header::WriteAheadLog : Header::RollbackJournal;
}

bool Database::exec(const QString& sql)
{
    if (!mDb) {
        setError();
        return false;
    }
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
        mDb->setError();   // before anything else runs on the connection
        mOk = false;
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
