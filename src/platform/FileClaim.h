#pragma once

// The claim a running Abacor holds on its preferences file itself, whatever
// name it reaches the file by (hard links: the portable file a link of the
// default one, two homes whose files are one, a copy of the folder made of
// hard links), as InstanceClaim claims one name.
//
// The claim is an open-file-description lock (fcntl F_OFD_SETLK) on one
// byte of the file, kClaimByte: the first byte past the 512 that SQLite
// locks from 0x40000000, so it never meets SQLite's locks nor the start-up
// check's lock on those bytes (DatabaseCheck).  It belongs to the open
// file, not to the process: SQLite's locks in this process, and the files
// this process closes, neither release it nor are released by it.  The
// system lets go of it when the process ends, however it ends.
//
// Where the file can be opened for writing, the claim is a write lock, which
// one open file at a time can hold: of starts made in the same instant
// through any names of the file, exactly one gets it.  Only a process that
// may write the file can take a write lock.  A process that may only read
// the file can still take a read lock on the byte, which keeps the write
// lock from being granted: then, and where this user may only read the file
// (a file made read-only), the claim is a read lock, held alongside any
// other read lock; a later start still finds the running one, but starts
// made in the same instant through two names may then both hold it.
//
// Who holds the claim is found in the system's table of locks and in the
// open files of this user's processes (ClaimHolder::holderOfByte): only a
// process of this user's, holding a lock on exactly that byte, is taken for
// a running Abacor.  A lock that another account's process holds, on that
// byte or on any other, is never waited for: with a read lock there, this
// claim is a read lock; with a write lock there (an account that may write
// the file), there is no claim on the file.
//
// Closing a file drops every lock its process holds on the file with the
// POSIX calls (fcntl F_SETLK), SQLite's included, whichever open file took
// them.  So the files opened here stay open until letGo(), which the
// program calls before its database is opened or after it is closed; the
// claim on a file that is no longer at the path is let go of without
// closing it.

#include "platform/ClaimHolder.h"

#include <QList>
#include <QString>

#include <sys/types.h>

class FileClaim {
public:
    static constexpr qint64 kClaimByte = 0x40000200;

    FileClaim() = default;
    // Lets go of the claim.
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    enum class Hold {
        NoFile,    // no file is at the path, or none that can be locked (a file system without locks)
        Held,      // this claim holds the file now at the path
        Another,   // a process of this user's holds it: holder()
        Foreign,   // a write lock that no process of this user's holds keeps every claim out
    };
    // Takes the claim on the file now at `path` without waiting, in place of
    // the claim on a file that is no longer there; Held at once when this
    // claim holds that file already.
    Hold take(const QString& path);
    // The process that holds the file, once take() said Another.
    const ClaimHolder::FileHolder& holder() const { return mHolder; }
    // Lets go of the claim, and closes the files opened for it.
    void letGo();

    // The process of this user's that holds the claim on the file now at
    // `path`, and the name by which it holds it; process 0 when none does.
    static ClaimHolder::FileHolder holderOf(const QString& path);

private:
    // Takes the lock of `type` (F_WRLCK or F_RDLCK) on the claim's byte.
    enum class Locked { Yes, Busy, Unsupported };
    Locked lock(short type);
    // Looks for the process of this user's that holds the file; true when found.
    bool findHolder();

    int mFile = -1;   // the file last found at the path, open, while this claim has not let go
    dev_t mDevice = 0;
    ino_t mInode = 0;
    bool mWritable = false;   // opened for writing
    bool mLocked = false;
    QList<int> mEarlier;   // files that were at the path before, left open without the claim
    ClaimHolder::FileHolder mHolder;
};
