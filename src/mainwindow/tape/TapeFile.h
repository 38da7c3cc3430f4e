#pragma once

// The tape text file: UTF-8 without a byte-order mark, one row per line,
// every line ended by "\n", under a header line
// "Tape Report (<short date> at <short time>)".  The first row of the tape
// (the blank row a clear leaves) belongs to no file: callers pass the rows
// from the second on and append what is read after the last row.

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace TapeFile {

// "Tape Report (" + short date + " at " + short time + ")" in `locale`.
QString header(const QDateTime& when, const QLocale& locale = QLocale());

// The whole file: the header and the rows, each line ended by "\n".
QByteArray encode(const QString& header, const QStringList& rows);

// The rows a file's bytes give.  Lines end at LF, CR or CR LF; a final line
// end adds no row.  A byte-order mark (U+FEFF) at the start of a line is
// removed, then a line whose first 11 characters are "Tape Report" (any
// letter case) is skipped.  Every other line is a row, unchanged.
QStringList decode(const QByteArray& data);

// Writes the file through QSaveFile: the old file is replaced only when the
// whole new one was written.  On failure returns false with the reason.
bool save(const QString& path, const QString& header, const QStringList& rows, QString* error);

// The largest tape file read (a tape of millions of rows is far smaller),
// and the most lines it may hold: each row costs the tape a few dozen bytes
// however short its line, so a file of millions of blank lines would take
// gigabytes.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxRows = 5'000'000;

// Reads the whole file before returning its rows; on failure returns false
// with the reason and leaves `rows` untouched.  The file is read by
// UserTextFile: a regular file only, opened without blocking, of at most
// kMaxFileBytes and kMaxRows lines, holding UTF-8 text without NUL.
bool load(const QString& path, QStringList* rows, QString* error);

}  // namespace TapeFile
