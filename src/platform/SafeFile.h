#pragma once

// Writing a whole file safely: the bytes go to a new file beside the target
// (`<name>.XXXXXX`), every write and the flush to the disk are checked, and
// only then is the new file renamed over the target.  A write the system
// refuses (a full disk, a file-size limit, a read-only folder) leaves no new
// file behind and an existing target exactly as it was.  QtCore only.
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
