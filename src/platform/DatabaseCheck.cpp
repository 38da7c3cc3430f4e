#include "platform/DatabaseCheck.h"

#include "platform/Database.h"
#include "platform/SqliteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The bytes SQLite locks in a database file (its unix VFS): the pending
// byte, the reserved byte and the 510 bytes of shared locks, from 1 GiB on.
constexpr off_t kLockBytesStart = 0x40000000;
constexpr off_t kLockBytesLength = 512;

// Holds SQLite's lock bytes of a file while it lasts: a write lock where
// the file can be opened for writing (no SQLite connection can then read
// or write it), else a read lock (no writer of a rollback journal can start).
// An open-file-description lock: SQLite's own locks in this process, which
// are the process's, neither release it nor are released by it.
class LockBytes {
public:
    explicit LockBytes(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        short type = F_WRLCK;
        // Opening for writing writes nothing.
        mFd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (mFd < 0) {
            type = F_RDLCK;
            mFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        }
        if (mFd < 0)
            return;   // the reads of the check say why
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockBytesStart;
        lock.l_len = kLockBytesLength;
        // A file system that keeps no locks is checked as before.
        if (::fcntl(mFd, F_OFD_SETLK, &lock) != 0)
            mHeldByAnother = errno == EAGAIN || errno == EACCES;
    }
    ~LockBytes()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    LockBytes(const LockBytes&) = delete;
    LockBytes& operator=(const LockBytes&) = delete;

    // Another program holds SQLite's locks on the file: it is using it.
    bool heldByAnother() const { return mHeldByAnother; }

private:
    int mFd = -1;
    bool mHeldByAnother = false;
};

// The tables the open database holds; empty when its schema cannot be read.
QStringList tablesOf(Database& db)
{
    QStringList tables;
    Statement select = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (select.next())
        tables << select.text(0);
    return select.ok() ? tables : QStringList();
}

DatabaseCheck found(DatabaseCheck::Verdict v, const QString& why = {}) { return {v, why}; }

// The verdict on a database that failed to open or to pass its check.
DatabaseCheck failed(const Database& db, const QString& path)
{
    // A file that is not SQLite's at all is no damaged database of ours.
    if (db.lastErrorIsDamage() && Database::hasSqliteHeader(path))
        return found(DatabaseCheck::Verdict::Damaged, db.lastError());
    // A file that cannot be read at all: which, and the system's reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return found(DatabaseCheck::Verdict::Unreadable,
                     QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return found(DatabaseCheck::Verdict::Unreadable, db.lastError());
}

bool hasContent(const QString& file)
{
    const QFileInfo info(file);
    return info.exists() && info.size() > 0;
}

// What lies beside the file, as SQLite reads it.  A companion that cannot
// be read is left out here: the read of the two together names it.
struct Companions {
    std::optional<SqliteLog::FileHead> head;
    std::optional<SqliteLog::Wal> wal;
    std::optional<SqliteLog::Journal> journal;

    explicit Companions(const QString& path) : head(SqliteLog::readFileHead(path))
    {
        if (hasContent(path + QStringLiteral("-wal")))
            wal = SqliteLog::readWal(path + QStringLiteral("-wal"));
        if (hasContent(path + QStringLiteral("-journal")))
            journal = SqliteLog::readJournal(path + QStringLiteral("-journal"), head ? head->pageSize() : 0);
    }
    bool walAdds() const { return wal && wal->addsToFile(); }
    bool journalChanges() const { return journal && journal->changesFile(); }
    // A journal rolled back puts an older page 1 in place of the file's:
    // its transaction may have made tables that go with it.
    bool journalTakesSchemaBack() const
    {
        return journalChanges() && journal->firstPage && head && *journal->firstPage != head->firstPage;
    }
    // Why the log or journal cannot have been written on the file; empty
    // when it can.
    QString mismatch() const
    {
        if (!head)
            return {};
        QString why = walAdds() ? SqliteLog::walMismatch(*head, *wal) : QString();
        if (why.isEmpty() && journalChanges())
            why = SqliteLog::journalMismatch(*head, *journal);
        return why;
    }
};

// Why the tables read together do not fit the file's own; empty when they do.
QString tablesMismatch(const QStringList& own, const QStringList& together, bool schemaTakenBack)
{
    QStringList gone;
    for (const QString& table : own)
        if (!together.contains(table))
            gone << table;
    if (gone.isEmpty())
        return {};
    // A journal rolled back takes away the tables its transaction made,
    // and keeps the others.
    if (schemaTakenBack && gone.size() < own.size())
        return {};
    return QStringLiteral("the file's own tables are gone with it: ") + gone.join(QStringLiteral(", "));
}

// Why the owner marks show that the log or journal was written on another
// file; empty when they do not.  A log leaves the newer mark in the two read
// together, a journal puts the older one back.
QString marksMismatch(const std::optional<QString>& alone, const std::optional<QString>& together,
                      const Companions& companions)
{
    if (!alone || !together || *alone == *together || companions.walAdds() == companions.journalChanges())
        return {};
    const DatabaseCheck::OwnerMark file = DatabaseCheck::OwnerMark::fromText(*alone);
    const DatabaseCheck::OwnerMark read = DatabaseCheck::OwnerMark::fromText(*together);
    if (companions.walAdds())
        return read.base == file.token ? QString() : QStringLiteral("the log was not written on this file");
    return file.base == read.token ? QString() : QStringLiteral("the journal was not written on this file");
}

// The file read with its log or journal, then, only when the two do not
// belong together, the file alone.
DatabaseCheck withLog(const QString& path, const DatabaseCheck::Options& options)
{
    const Companions companions(path);
    // A log or journal beside what is no database on its own: SQLite would
    // drop it (beside an empty file) or read it in place of the file.
    if (companions.head && (companions.walAdds() || companions.journalChanges())) {
        const QString notADatabase = companions.head->notADatabase();
        if (!notADatabase.isEmpty())
            return found(DatabaseCheck::Verdict::Damaged,
                         notADatabase + (companions.walAdds() ? QStringLiteral(", but a log lies beside it")
                                                              : QStringLiteral(", but a journal lies beside it")));
    }
    QString why = companions.mismatch();

    // The file alone: immutable, so its log is neither read nor touched.
    Database alone;
    QStringList ownTables;
    std::optional<QString> ownMark;
    const bool aloneOpens = alone.openFileAlone(path);
    if (aloneOpens) {
        ownTables = tablesOf(alone);
        if (why.isEmpty() && options.ownerMark)
            ownMark = options.ownerMark(alone);
    }

    // The two together, read where they lie: what SQLite writes to read
    // them (the log's index, a journal rolled back) stays in memory.
    Database together;
    if (!why.isEmpty()) {
        // Not the file's own: not read with it.
    } else if (!together.openCopyOnWrite(path)) {
        if (!together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        why = together.lastError();
    } else {
        const QStringList tables = tablesOf(together);
        const bool whole = together.quickCheck();
        if (!whole && !together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        why = whole ? tablesMismatch(ownTables, tables, companions.journalTakesSchemaBack()) : together.lastError();
        if (why.isEmpty() && options.ownerMark)
            why = marksMismatch(ownMark, options.ownerMark(together), companions);
        if (why.isEmpty())
            return found(DatabaseCheck::Verdict::Sound);
    }
    if (aloneOpens && alone.quickCheck())
        return found(DatabaseCheck::Verdict::LogUnsound, why);
    return found(Database::hasSqliteHeader(path) ? DatabaseCheck::Verdict::Damaged : DatabaseCheck::Verdict::Unreadable,
                 why);
}

// A file no other program uses, checked while the check holds it.
DatabaseCheck held(const QString& path, const DatabaseCheck::Options& options)
{
    if (Database::hasLogOrJournal(path))
        return withLog(path, options);
    // Without a log every committed row is in the file.
    Database alone;
    if (!alone.openFileAlone(path) || !alone.quickCheck())
        return failed(alone, path);
    return found(DatabaseCheck::Verdict::Sound);
}

// A file another program uses, read as that program's readers read it: one
// read under SQLite's locks, the log that program's own.
DatabaseCheck inUse(const QString& path, const DatabaseCheck::Options& options)
{
    Database reader;
    if (reader.openReader(path, options.busyTimeoutMs) && reader.quickCheck())
        return found(DatabaseCheck::Verdict::Sound);
    if (!reader.lastErrorIsDamage())
        return found(DatabaseCheck::Verdict::Unreadable, reader.lastError());
    return found(DatabaseCheck::Verdict::Unreadable,
                 reader.lastError() + QStringLiteral("; another program is using the file, which stays as it is"));
}

}   // namespace

DatabaseCheck::OwnerMark DatabaseCheck::OwnerMark::fromText(const QString& text)
{
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), text};
    return {text.left(blank), text.mid(blank + 1)};
}

QStringList DatabaseCheck::companionSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

DatabaseCheck DatabaseCheck::of(const QString& given, const Options& options)
{
    // The log and journal SQLite reads lie beside the file it opens.
    const QString path = Database::fileOpenedFor(given);
    const LockBytes lock(path);
    if (lock.heldByAnother())
        return inUse(path, options);
    return held(path, options);
}

DatabaseCheck DatabaseCheck::of(const QString& path) { return of(path, Options()); }
