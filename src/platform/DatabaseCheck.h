#pragma once

// Whether a database file can be used as it lies, found without writing a
// byte anywhere.
//
// The file checked is the one SQLite opens (a link's target), with the
// write-ahead log ("-wal") or rollback journal ("-journal") beside it.
//
// While it checks, the check holds the bytes SQLite locks in the file (an
// open-file-description lock, which SQLite's own locks in any process
// respect): no program can start to read or write the file through SQLite
// meanwhile, and none can be part-way through a write.  Where the file
// cannot be opened for writing the lock only keeps writers of a rollback
// journal out.  When another program holds those bytes (it has the file
// open in WAL mode, or is reading or writing it), the file is live: it is
// read as that program's readers read it, under SQLite's locks, its log
// being that program's, and judged on that read alone; a file that reads
// damaged even so is not to be moved while the other program uses it.
// The lock goes when the check returns: the caller must open the file only
// after that, and must have no connection of its own open on the file
// while the check runs (closing the check's descriptor would let go of
// that connection's locks, as closing any descriptor of a file does).
//
// A log or journal is read with the file where both lie, copy-on-write
// (Database::openCopyOnWrite), and is called the file's own only when all
// of this holds:
//  * it was written on a file of the same page size, and its pages follow
//    the file's (SqliteLog): the file holds no more pages than the log's
//    database ever did; the file's page 1 is one the log wrote, or the one
//    its first page 1 followed (by the change counter); a log that never
//    wrote page 1 records the file's own size; a journal's page 1 is the
//    file's as it lies, or the one the file's followed; a journal without
//    page 1 puts back the file's own size;
//  * where the caller reads an owner mark (Options) and the log or journal
//    changes it: the mark the log leaves began from the file's, or the
//    file's began from the one the journal puts back;
//  * read together the two are whole, and every table of the file alone is
//    still there (rolling a journal back may take away the tables its
//    transaction made, but not all the file has);
//  * the file is a database on its own: a log or journal beside an empty
//    file, one shorter than a page or one without SQLite's header is never
//    its own (SQLite would drop it without a word).
// A file with a log that is not its own is damaged when it is not whole
// without it either.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;

struct DatabaseCheck {
    enum class Verdict {
        Sound,        // whole, read with its log when it has one
        LogUnsound,   // whole without the log beside it, but the log is not its own
        Damaged,      // not whole, with the log or without; or a log beside what is no database on its own
        Unreadable,   // no database at all, in use and damaged, or the check could not be made
    };
    Verdict verdict = Verdict::Sound;
    // What was found: SQLite's message, or what shows that the log is not
    // the file's own.
    QString why;

    // A program's mark that ties a log to the file it was written on: each
    // session that writes the file first records "<base> <token>", where
    // `token` is new and `base` is the token the file alone held as the
    // session began.
    struct OwnerMark {
        QString base;
        QString token;
        static OwnerMark fromText(const QString& text);
        QString text() const { return base + QLatin1Char(' ') + token; }
    };

    struct Options {
        // The mark's text as the open database holds it (empty when it
        // holds none), or nothing when it cannot be read.  Without it the
        // marks are not compared.
        std::function<std::optional<QString>(Database&)> ownerMark;
        // How long the read of a file another program uses waits for that
        // program's lock.
        int busyTimeoutMs = 0;
    };

    // `path` may be a link: the file it leads to is checked.
    static DatabaseCheck of(const QString& path, const Options& options);
    static DatabaseCheck of(const QString& path);

    // What SQLite keeps beside a file, by the suffix added to its name: the
    // write-ahead log, the log's index and the rollback journal.
    static QStringList companionSuffixes();
};
