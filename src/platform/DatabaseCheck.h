#pragma once

// Whether a database file can be used as it lies, found without writing a
// byte anywhere.
//
// A write-ahead log ("-wal") or rollback journal ("-journal") left beside
// the file (beside the file SQLite opens: a link's target) is read with it
// where both lie, copy-on-write (Database::openCopyOnWrite): read together
// they must be whole, and every table the file holds without the log must
// still be there.  A log of another database (a file copied in while an old
// log stayed beside it) fails that: SQLite would read that database in
// place of the file, and the next checkpoint would write it over the file
// for good.  The file alone is checked whole only when it has no log, or
// when the two do not read whole together.

#include <QString>
#include <QStringList>

struct DatabaseCheck {
    enum class Verdict {
        Sound,        // whole, read with its log when it has one
        LogUnsound,   // whole without the log beside it, but not with it
        Damaged,      // SQLite's header, but not whole, with the log or without
        Unreadable,   // no database at all, or the check could not be made
    };
    Verdict verdict = Verdict::Sound;
    // What was found: SQLite's message, or which tables the log takes away.
    QString why;

    // `path` may be a link: the file it leads to is checked.
    static DatabaseCheck of(const QString& path);

    // What SQLite keeps beside a file, by the suffix added to its name: the
    // write-ahead log, the log's index and the rollback journal.
    static QStringList companionSuffixes();
};
