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
//  * the file is a database on its own: a log or journal beside an empty
//    file, one shorter than a page or one without SQLite's header is never
//    its own (SQLite would drop it without a word), but for a journal that
//    puts back a database of no pages beside an empty file;
//  * a journal that puts back a database of no pages (the first
//    transaction of a new file, which rolled back leaves the file empty)
//    lies beside a file that holds no table, or only what the making of a
//    new file writes (a mark that began from none): the file is then Empty;
//  * its pages are the size of the file's;
//  * where the caller reads an owner mark (Options), the file carries one
//    and the log or journal changes it, the marks decide: the mark the log
//    leaves began from the file's, or the file's began from the one the
//    journal puts back;
//  * else its structure fits the file (SqliteLog::walMismatch,
//    journalMismatch), and a mark it adds to a file without one begins from
//    none;
//  * read together the two are whole.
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
        Empty,        // whole, read with its log when it has one, and holding no table: a new file cut short
        LogUnsound,   // whole without the log beside it, but the log is not its own
        Damaged,      // not whole, with the log or without; or a log beside what is no database on its own
        Unreadable,   // no database at all, in use and damaged, or the check could not be made
    };
    Verdict verdict = Verdict::Sound;
    // What was found: SQLite's message, or what shows that the log is not
    // the file's own.
    QString why;

    // A program's mark that ties each cycle of its write-ahead log to the
    // state of the file the cycle began from: the first transaction the
    // program writes in a cycle records "<base> <token>", where `token` is
    // new and `base` the token it reads then, which is the one the file
    // held as the cycle began, as no mark comes before it in that cycle
    // (Database::markLogCycles).  A cycle the program writes no transaction
    // of, or one it found begun and could not fold in, carries no mark of
    // its own.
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
