#pragma once

// Writing a whole file safely: the bytes go to a temporary file that
// replaces the old one only when everything was written (QSaveFile), so a
// failed write never leaves a half-written or emptied file behind.  QtCore
// only.

#include <QByteArray>
#include <QString>

namespace SafeFile {

// Writes `bytes` as the whole file at `path`.  On failure returns false with
// the reason in `error` (may be nullptr) and leaves an existing file as it was.
bool write(const QString& path, const QByteArray& bytes, QString* error);

}   // namespace SafeFile
