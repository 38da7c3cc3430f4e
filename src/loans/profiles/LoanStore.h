#pragma once

// Every statement the program runs on the Loans table.  Each binds its
// values; none is built from text.  Each statement runs by itself and is
// committed as it runs, apart from the many rows of an import or an export,
// which go through one prepared statement in a transaction.  A failure
// comes back as the outcome whose notice the caller shows under
// DatabaseOutcome::title() ("Database Error"), apart from rename, whose
// text goes into a plain message box.

#include "loans/profiles/LoanProfile.h"
#include "platform/Database.h"

#include <QList>
#include <QString>

#include <optional>

class LoanStore {
public:
    explicit LoanStore(Database& db) : mDb(db) {}

    struct Entry {
        qint64 id = 0;
        QString name;
        bool operator==(const Entry&) const = default;
    };

    // Every profile's ID and name, ascending by name in SQLite's byte order
    // (capitals before small letters, profiles without a name first).
    // `entries` is replaced only on success.
    DatabaseOutcome list(QList<Entry>& entries);

    // The profile with this ID.  No query for an ID of 0 or less; an ID
    // that no row has (or a closed database) leaves `profile` empty
    // without a failure.
    DatabaseOutcome load(qint64 id, std::optional<LoanProfile>& profile);

    // A new profile holding only `name` and an unlocked flag; its ID in
    // `newId`.
    DatabaseOutcome add(const QString& name, qint64& newId);

    // The profiles with these IDs (the export), in the given order, read
    // through one statement in one read transaction; an ID that no row has
    // is left out.  `profiles` is replaced only on success.
    DatabaseOutcome loadMany(const QList<qint64>& ids, QList<LoanProfile>& profiles);

    // A new profile holding every value of `profile`.
    DatabaseOutcome insert(const LoanProfile& profile, qint64& newId);

    // Adds the profiles of an import, a batch at a time, through one
    // prepared statement.  A batch is stored by one transaction; a row the
    // database refuses is left out of it.  Should the transaction itself
    // fail (undone by the database, or its commit refused), the batch is
    // added again row by row, each row committed by itself, so that every
    // row the database takes is kept and every row it refuses is known.
    class Importer {
    public:
        explicit Importer(Database& db);
        // One outcome per profile, in order.
        QList<DatabaseOutcome> add(const QList<LoanProfile>& batch);

    private:
        DatabaseOutcome addOne(const LoanProfile& profile);
        Database& mDb;
        Statement mInsert;
    };
    Importer importer() { return Importer(mDb); }

    DatabaseOutcome rename(qint64 id, const QString& name);
    DatabaseOutcome setLocked(qint64 id, bool locked);
    DatabaseOutcome remove(qint64 id);

    // The save after a calculation: every column but ID and LoanName from
    // `values`, the lock flag stored as 1 or 0.  The caller passes the ID
    // of the one selected profile; with none or several selected there is
    // nothing to save.
    DatabaseOutcome saveCalculated(qint64 id, const LoanProfile& values);

    // The words in front of SQLite's message in each failure's notice.
    static QString readFailure();     // list
    static QString accessFailure();   // load
    static QString addFailure();      // add, insert
    static QString editFailure();     // rename, setLocked, saveCalculated
    static QString deleteFailure();   // remove

private:
    Database& mDb;
};
