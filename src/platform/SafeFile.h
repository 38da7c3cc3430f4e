#pragma once

// Writing a whole file safely: every write and the flush to the disk are
// checked before the new content takes the target's name, so a write the
// system refuses (a full disk, a file-size limit, a read-only folder) leaves
// no new file behind and an existing target exactly as it was.  QtCore only.
//
// The bytes go to an unnamed file in the target's folder (O_TMPFILE), which
// is linked in once it is on the disk: straight under the target's name for
// a new file, else under a fresh name that is at once renamed over the
// target.  A process killed while it writes (SIGKILL, SIGXFSZ under a
// file-size limit with the signal not ignored) so leaves nothing behind; only
// a kill between that link and the rename can leave the fresh name.  Where
// the file system has no unnamed files the bytes go to a new file beside the
// target (`<name>.XXXXXX`), renamed over it in the same way.
//
// Written by hand rather than through QSaveFile: QSaveFile keeps small
// writes in a buffer, and a failure when that buffer reaches the disk
// inside commit() is not reported, so an empty file replaced the target.
//
// The target keeps its permissions (a new file gets the usual ones under the
// umask); a symbolic link is followed and the file it names is replaced.  An
// existing target that this user may not write is refused, as the folder
// alone would otherwise decide.

#include <QByteArray>
#include <QString>

namespace SafeFile {

// Writes `bytes` as the whole file at `path`.  True only once the new
// content is wholly on the disk and in place.  On failure returns false
// with the system's reason in `error` (may be nullptr), e.g. "No space left
// on device", and leaves an existing file as it was.
bool write(const QString& path, const QByteArray& bytes, QString* error);

}   // namespace SafeFile
