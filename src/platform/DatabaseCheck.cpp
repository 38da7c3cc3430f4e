#include "platform/DatabaseCheck.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>

namespace {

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

// The file read with its log, then, only when the two do not read whole
// together, the file alone.
DatabaseCheck withLog(const QString& path)
{
    // The file alone: immutable, so its log is neither read nor touched.
    // Only its schema is read here.
    Database alone;
    QStringList ownTables;
    const bool aloneOpens = alone.openFileAlone(path);
    if (aloneOpens)
        ownTables = tablesOf(alone);

    // The two together, read where they lie: what SQLite writes to read
    // them (the log's index, a journal rolled back) stays in memory.
    QString why;
    Database together;
    if (!together.openCopyOnWrite(path)) {
        if (!together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        why = together.lastError();
    } else {
        // A log of its own adds to the file and changes it, but never takes
        // a table of it away.
        const QStringList tables = tablesOf(together);
        QStringList gone;
        for (const QString& table : ownTables)
            if (!tables.contains(table))
                gone << table;
        const bool whole = together.quickCheck();
        if (!whole && !together.lastErrorIsDamage())
            return found(DatabaseCheck::Verdict::Unreadable, together.lastError());
        if (whole && gone.isEmpty())
            return found(DatabaseCheck::Verdict::Sound);
        why = gone.isEmpty()
                ? together.lastError()
                : QStringLiteral("the file's own tables are gone with it: ") + gone.join(QStringLiteral(", "));
    }
    if (aloneOpens && alone.quickCheck())
        return found(DatabaseCheck::Verdict::LogUnsound, why);
    return found(Database::hasSqliteHeader(path) ? DatabaseCheck::Verdict::Damaged : DatabaseCheck::Verdict::Unreadable,
                 why);
}

}   // namespace

QStringList DatabaseCheck::companionSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

DatabaseCheck DatabaseCheck::of(const QString& given)
{
    // The log and journal SQLite reads lie beside the file it opens.
    const QString path = Database::fileOpenedFor(given);
    if (Database::hasLogOrJournal(path))
        return withLog(path);
    // Without a log every committed row is in the file.
    Database alone;
    if (!alone.openFileAlone(path) || !alone.quickCheck())
        return failed(alone, path);
    return found(Verdict::Sound);
}
