#pragma once

// Every statement the program runs on the Loans table.  Each binds its
// values; none is built from text.  Each statement runs by itself and is
// committed as it runs.  A failure comes back as the outcome whose notice
// the caller shows under DatabaseOutcome::title() ("Database Error"), apart
// from rename, whose text goes into a plain message box.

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

    // A new profile holding every value of `profile` (the import).
    DatabaseOutcome insert(const LoanProfile& profile, qint64& newId);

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
