#pragma once

// Keeping a settings file that cannot be used as it is, together with what
// SQLite keeps beside it (its log, the log's index, its journal), under
// names of their own in the same folder, byte for byte.

#include <QString>
#include <QStringList>

namespace PrefsFileAside {

// "<path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3" ... when that name or a
// companion of it is taken.
QString freeName(const QString& path);

// Moves the file to `kept` and each companion beside it to `kept` with the
// same suffix.  All or nothing: when one cannot be moved, those moved go
// back, and false comes with the reason in `why`.
bool moveAll(const QString& path, const QString& kept, QString* why);

// Moves each companion beside `path` (there may be no file there) to
// `kept` with the same suffix; all or nothing, as moveAll.
bool moveCompanions(const QString& path, const QString& kept, QString* why);

// Copies the file under a name of its own (freeName), which the copy takes
// only once it is whole on disk, then moves its write-ahead log and the
// log's index beside the copy, so that the file stays and the log is not
// read with it any more (a journal stays with the file).  A whole copy of
// the file as it is, left by a start ended before it moved the log, takes
// it instead of a new copy.  The copy's name comes in `kept`.  All or
// nothing, as moveAll: a copy made here goes again when the log cannot be
// moved.
bool copyFileMoveLog(const QString& path, QString* kept, QString* why);

// The companions kept beside `kept`, for a notice: "its log <verb>to
// <kept>-wal and the log's index to <kept>-shm"; empty when there are none.
QString companionsKept(const QString& kept, const QString& verb);

// "a", "a and b", "a, b and c".
QString joinedWithAnd(const QStringList& items);

}   // namespace PrefsFileAside
