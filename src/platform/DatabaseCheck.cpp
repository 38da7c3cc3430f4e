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
    // A journal that puts back a database of no pages: the first
    // transaction of a new file, which rolled back leaves the file empty.
    bool journalEmptiesFile() const { return journalChanges() && !walAdds() && journal->originalPages == 0; }
    QString companion() const { return walAdds() ? QStringLiteral("log") : QStringLiteral("journal"); }
    // Why the structure of the log or journal shows that it was not written
    // on the file as it lies (SqliteLog); empty when it does not.
    QString mismatch() const
    {
        if (!head)
            return {};
        QString why = walAdds() ? SqliteLog::walMismatch(*head, *wal) : QString();
        if (why.isEmpty() && journalChanges())
            why = SqliteLog::journalMismatch(*head, *journal);
        return why;
    }
    // Only a page size that differs, which no log or journal of the file
    // has (SqliteLog).
    QString pageSizeMismatch() const
    {
        if (!head)
            return {};
        if (walAdds())
            return SqliteLog::walPageSizeMismatch(*head, *wal);
        return journalChanges() ? SqliteLog::journalPageSizeMismatch(*head, *journal) : QString();
    }
};

// What the owner marks show of a log or journal.  A program that marks its
// file writes a new mark "<the token it found> <a new token>" in the first
// transaction of each cycle of its log: a log leaves its cycle's mark in
// the two read together, which began from the file's token; a journal puts
// back the mark that the file's began from.
struct MarkFinding {
    bool decides = false;   // the file carries a mark and the log or journal changes it
    QString why;            // how they show it was not written on the file as it lies; empty when they do not
};

MarkFinding byMarks(const std::optional<QString>& alone, const std::optional<QString>& together,
                    const Companions& companions)
{
    // A mark left as it is, or one that cannot be read, shows nothing; nor
    // does a log and a journal at once (which of them changed it?).
    if (!alone || !together || *alone == *together || companions.walAdds() == companions.journalChanges())
        return {};
    const DatabaseCheck::OwnerMark file = DatabaseCheck::OwnerMark::fromText(*alone);
    const DatabaseCheck::OwnerMark read = DatabaseCheck::OwnerMark::fromText(*together);
    // (A journal's file began from a mark the journal puts back; one that
    // puts back none undoes the making of a new file, found before this.)
    const bool follows =
        companions.walAdds() ? read.base == file.token : !read.token.isEmpty() && file.base == read.token;
    // A file without a mark (an older program's) is judged on the
    // structure of its log too.
    return {!alone->isEmpty(),
            follows ? QString()
                    : QStringLiteral("the %1 was not written on the file as it now lies: it %2 from another state "
                                     "of the file, or from another file")
                          .arg(companions.companion(),
                               companions.walAdds() ? QStringLiteral("began") : QStringLiteral("puts it back"))};
}

// The verdict on a file found not to go with its log or journal: the file
// alone, when it is whole.
DatabaseCheck withoutLog(Database& alone, bool aloneOpens, const QString& path, const QString& why)
{
    if (aloneOpens && alone.quickCheck())
        return found(DatabaseCheck::Verdict::LogUnsound, why);
    return found(Database::hasSqliteHeader(path) ? DatabaseCheck::Verdict::Damaged : DatabaseCheck::Verdict::Unreadable,
                 why);
}

// The file read with its log or journal, or, when the two do not belong
// together, the file alone.
DatabaseCheck withLog(const QString& path, const DatabaseCheck::Options& options)
{
    const Companions companions(path);
    if (companions.head && (companions.walAdds() || companions.journalChanges())) {
        const QString notADatabase = companions.head->notADatabase();
        // An empty file beside a journal that would leave it empty: the
        // making of a new file, cut short (SQLite drops such a journal).
        if (companions.head->size == 0 && companions.journalEmptiesFile())
            return found(DatabaseCheck::Verdict::Empty);
        // A log or journal beside what is no database on its own: SQLite
        // would drop it (beside an empty file) or read it in place of the file.
        if (!notADatabase.isEmpty())
            return found(DatabaseCheck::Verdict::Damaged,
                         notADatabase + QStringLiteral(", but a %1 lies beside it").arg(companions.companion()));
    }

    // The file alone: immutable, so its log is neither read nor touched.
    Database alone;
    const bool aloneOpens = alone.openFileAlone(path);
    const std::optional<QString> ownMark =
        aloneOpens && options.ownerMark ? options.ownerMark(alone) : std::optional<QString>();

    // The first transaction of a new file, rolled back, leaves the file
    // empty: that is the file's own journal only while the file holds
    // nothing but what the making of a new file writes (no table, or a mark
    // that began from none).
    if (companions.journalEmptiesFile()) {
        const bool onlyItsMaking =
            aloneOpens && (tablesOf(alone).isEmpty() || (ownMark && !ownMark->isEmpty() &&
                                                         DatabaseCheck::OwnerMark::fromText(*ownMark).base.isEmpty()));
        if (onlyItsMaking)
            return found(DatabaseCheck::Verdict::Empty);
        return withoutLog(alone, aloneOpens, path,
                          QStringLiteral("the journal was not written on the file as it now lies: it would leave the "
                                         "file empty, and the file holds tables"));
    }
    if (const QString why = companions.pageSizeMismatch(); !why.isEmpty())
        return withoutLog(alone, aloneOpens, path, why);

    // The two together, read where they lie: what SQLite writes to read
    // them (the log's index, a journal rolled back) stays in memory.
    Database together;
    if (!together.openCopyOnWrite(path)) {
        if (!together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        return withoutLog(alone, aloneOpens, path, together.lastError());
    }
    // Where the file carries a mark and the log or journal changes it, the
    // marks decide; else the structure of the log or journal does.
    const MarkFinding marks =
        byMarks(ownMark, options.ownerMark ? options.ownerMark(together) : std::optional<QString>(), companions);
    QString why = marks.why;
    if (why.isEmpty() && !marks.decides)
        why = companions.mismatch();
    if (!why.isEmpty())
        return withoutLog(alone, aloneOpens, path, why);
    const QStringList tables = tablesOf(together);
    if (!together.quickCheck()) {
        if (!together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        return withoutLog(alone, aloneOpens, path, together.lastError());
    }
    return found(tables.isEmpty() ? DatabaseCheck::Verdict::Empty : DatabaseCheck::Verdict::Sound);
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
    return found(tablesOf(alone).isEmpty() ? DatabaseCheck::Verdict::Empty : DatabaseCheck::Verdict::Sound);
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
