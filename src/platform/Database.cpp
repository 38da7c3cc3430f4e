#include "platform/Database.h"

#include <sqlite3.h>

#include <QFile>

Database::~Database() { close(); }

void Database::setError()
{
    lastError_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no database is open");
}

bool Database::open(const QString& path, bool create)
{
    close();
    lastError_.clear();
    path_ = path;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError();
        if (db_ && lastError_.isEmpty())
            lastError_ = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // SQLite opens any file lazily; reading the schema proves it is a database.
    Statement probe = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe.isValid() || (!probe.next() && !probe.ok())) {
        const QString why = lastError_;
        close();
        lastError_ = why;
        return false;
    }
    return true;
}

void Database::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::exec(const QString& sql)
{
    if (!db_) {
        setError();
        return false;
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        lastError_ = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_free(err);
        return false;
    }
    return true;
}

Statement Database::prepare(const QString& sql)
{
    if (!db_) {
        setError();
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        setError();
        sqlite3_finalize(stmt);
        return {};
    }
    return Statement(this, stmt);
}

DatabaseOutcome Database::failure(const QString& failedAction) const { return {false, failedAction + lastError_}; }

DatabaseOutcome Database::run(Statement& statement, const QString& failedAction)
{
    // A statement whose prepare failed is invalid; its message is already in
    // lastError_, and running it changes nothing.
    if (!statement.isValid() || !statement.ok() || !statement.run())
        return failure(failedAction);
    return {};
}

long long Database::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), ok_(other.ok_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        ok_ = other.ok_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// A failed bind leaves SQLite's own message in lastError(), as every other
// failure does.
bool Statement::bound(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    ok_ = false;
    db_->setError();
    return false;
}

bool Statement::bind(int index, const QString& text)
{
    if (!stmt_)
        return false;
    const QByteArray utf8 = text.toUtf8();
    return bound(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

bool Statement::bindInt64(int index, long long value) { return stmt_ && bound(sqlite3_bind_int64(stmt_, index, value)); }

bool Statement::bind(int index, bool value) { return bindInt64(index, value ? 1 : 0); }

bool Statement::bind(int index, double value) { return stmt_ && bound(sqlite3_bind_double(stmt_, index, value)); }

bool Statement::bindNull(int index) { return stmt_ && bound(sqlite3_bind_null(stmt_, index)); }

bool Statement::next()
{
    if (!stmt_) {
        ok_ = false;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        ok_ = false;
        db_->setError();
    }
    return false;
}

bool Statement::run()
{
    while (next()) {
    }
    return ok_;
}

bool Statement::reset()
{
    ok_ = true;
    return stmt_ && sqlite3_reset(stmt_) == SQLITE_OK;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Statement::columnName(int column) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

QString Statement::text(int column) const
{
    if (!stmt_)
        return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

long long Statement::int64(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }
double Statement::real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }
bool Statement::isNull(int column) const { return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
