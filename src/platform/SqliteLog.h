#pragma once

// What SQLite keeps beside a database file, read byte for byte as SQLite
// reads it after a crash, and whether its structure fits a given file: the
// write-ahead log ("-wal") and the rollback journal ("-journal").  No
// SQLite call is made; only the files are read.
//
// A write-ahead log is a 32-byte header (the magic number, whose lowest bit
// gives the byte order of the checksums, the page size and two salts) and
// frames of a 24-byte header (page number, the database's size in pages
// when the frame ends a transaction, the salts, a checksum running over
// every frame before it) and one page.  SQLite reads the frames up to the
// last whole transaction before the first frame whose salts or checksum do
// not hold; the rest is ignored.
//
// A rollback journal holds the pages a transaction changed as they were
// before it: headers (magic number, number of records, checksum nonce, the
// database's size in pages before the transaction, sector size, page size),
// each followed by records of page number, page and checksum (the nonce
// plus every 200th byte of the page).  Rolling it back puts those pages
// back and cuts the file to its size before.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace SqliteLog {

// The start of a database file: its size and its first page.
struct FileHead {
    qint64 size = 0;
    QByteArray firstPage;   // the first page, or as much of it as the file holds

    // The file starts with SQLite's header text.
    bool hasHeader() const;
    // The page size its header names (65536 for the stored 1); 0 without
    // a header or with a size SQLite does not take.
    quint32 pageSize() const;
    // The change counter (offset 24); 0 without a header.
    quint32 changeCounter() const;
    // Its size in pages, a part page counted whole, as SQLite counts it.
    qint64 pages() const;
    // Why the file cannot be the database a log or journal was written on
    // ("the file is empty", ...); empty when it can.
    QString notADatabase() const;
};

// The write-ahead log as SQLite reads it.
struct Wal {
    quint32 pageSize = 0;
    // The frames SQLite reads: those of whole transactions.
    int frames = 0;
    // The database's size in pages that each transaction recorded, in order.
    QList<quint32> commitSizes;
    // Of each page-1 frame SQLite reads, in order: its change counter, and
    // a digest of the page.
    QList<quint32> firstPageCounters;
    QList<QByteArray> firstPageDigests;

    // Whether SQLite reads anything of it: a log without one whole
    // transaction adds nothing to the file.
    bool addsToFile() const { return frames > 0; }
};

// The rollback journal as SQLite rolls it back.
struct Journal {
    bool hot = false;   // a header SQLite rolls back from
    quint32 pageSize = 0;
    quint32 originalPages = 0;             // the database's size in pages before the transaction
    int records = 0;                       // the pages SQLite puts back
    std::optional<QByteArray> firstPage;   // page 1 as it was, when the journal holds it

    // Whether rolling it back changes the file.
    bool changesFile() const { return hot; }
};

// Each gives what it found; a file that cannot be read gives nothing, with
// the system's reason in `error`.
std::optional<FileHead> readFileHead(const QString& path, QString* error = nullptr);
std::optional<Wal> readWal(const QString& path, QString* error = nullptr);
// `filePageSize` is the file's own, which SQLite takes for a journal that
// names none.
std::optional<Journal> readJournal(const QString& path, quint32 filePageSize, QString* error = nullptr);

// Empty when the structure of the log or journal (its page size, its page
// 1 and the database sizes it records) fits the file whose start is
// `head`, as that of the file's own does after any crash; else what does
// not fit.  A fit proves nothing: a log that leaves the file's size and
// page 1 as they are fits any file of that size.  A log that adds nothing
// and a journal that changes nothing always fit.
QString walMismatch(const FileHead& head, const Wal& wal);
QString journalMismatch(const FileHead& head, const Journal& journal);
// Only the page size of those: what does not fit when the log's or
// journal's pages are of another size than the file's; empty when they are
// of its size, when the file names none, or when the log adds nothing (the
// journal changes nothing).
QString walPageSizeMismatch(const FileHead& head, const Wal& wal);
QString journalPageSizeMismatch(const FileHead& head, const Journal& journal);

// The digest firstPageDigests holds of a page.
QByteArray pageDigest(const QByteArray& page);

}   // namespace SqliteLog
