#pragma once

// The system's own SQLite VFS (unix), passed through, that remembers why
// the system refused the last file operation that failed on this thread.
//
// SQLite asks its VFS for the system's error number once a failure has
// travelled up to the statement, and the system's VFS answers with errno
// as it is by then: the calls made meanwhile (undoing the transaction,
// closing the log) have often changed it, so that a write past a file-size
// limit named no reason at all.  Through this VFS the answer is the error
// number of the failing call itself.  SQLite does not ask on every path (a
// log that cannot be written at a commit is not asked about), so the
// number is kept here too.

namespace SystemErrorVfs {

// The VFS's name, for sqlite3_open_v2 (registered on the first call).
const char* name();

// Forgets the last failure: called before each call into SQLite, so that
// lastErrno() then tells of that call's failures only.
void forget();
// The system's error number for the last file operation through this VFS
// that failed on this thread since forget(), 0 when none did.
int lastErrno();

}   // namespace SystemErrorVfs
