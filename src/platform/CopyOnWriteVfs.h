#pragma once

// Reading a database file with its write-ahead log or rollback journal as
// SQLite would read them after a crash, without writing a byte anywhere:
// an SQLite VFS that reads every file where it lies, opened read-only, and
// keeps what SQLite writes (a journal rolled back into the file, a log
// index) in memory, over the file's own bytes.  Deleting a file only drops
// what was written to it and hides it.  Its memory grows with what SQLite
// writes, not with the size of the files.
//
// Its lock methods take no lock: what it writes no other program sees, but
// it reads the files as they lie at each read, a write of another program
// half-done included.  Whoever reads through it keeps other programs out
// first (DatabaseCheck holds SQLite's lock bytes of the file while it
// reads), or reads a file no other program is writing.
//
// SQLite keeps the log index of a WAL file in memory of its own only in
// exclusive locking mode (this VFS has no shared memory), which a
// connection must set before its first read.

#include <QByteArray>
#include <QString>

#include <memory>

namespace CopyOnWriteVfs {

// The VFS's name, for sqlite3_open_v2 (registered on the first call).
const char* name();

struct Files;

// The files of one connection through the VFS: the database at `file`
// (named as SQLite names it, every link resolved) and its companions.  A
// connection opened on that name reads through the session while it lasts.
class Session {
public:
    // Null, with the reason in `why`, while another session on the same
    // file lasts.
    static std::unique_ptr<Session> begin(const QByteArray& file, QString* why);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What a file on disk refused ("<file> cannot be read: <reason>"), or
    // empty when nothing did.
    QString failure() const;

private:
    explicit Session(std::shared_ptr<Files> files);
    std::shared_ptr<Files> mFiles;
};

}   // namespace CopyOnWriteVfs
