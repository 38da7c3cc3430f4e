#pragma once

// The tape text file: UTF-8 without a byte-order mark, one row per line,
// every line ended by "\n", under a header line
// "Tape Report (<short date> at <short time>)".  The first row of the tape
// (the blank row a clear leaves) belongs to no file: callers pass the rows
// from the second on and append what is read after the last row.

#include "mainwindow/tape/TapeRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace TapeFile {

// "Tape Report (" + short date + " at " + short time + ")" in `locale`.
QString header(const QDateTime& when, const QLocale& locale = QLocale());

// The whole file: the header and the rows, each line ended by "\n".  Rows
// are written as they are held, except that every character kept out of
// rows (TapeMarkup::isKeptOut: a Tab, ESC, a line separator, ...) is
// written as a blank, whether the row was made here or read from a file.
QByteArray encode(const QString& header, TapeRows::Slice rows);

// The rows a file's bytes give.  Lines end at LF, CR or CR LF; a final line
// end adds no row.  A byte-order mark (U+FEFF) at the start of a line is
// removed, then a line whose first 11 characters are "Tape Report" (any
// letter case) is skipped.  Every other line is a row, unchanged.
QStringList decode(const QByteArray& data);

// Writes the file through SafeFile: the old file is replaced only once the
// whole new one is on the disk.  On failure returns false with the
// system's reason.
bool save(const QString& path, const QString& header, TapeRows::Slice rows, QString* error);

// The largest tape file read.  A row costs the tape its text and 4 bytes,
// so even a file of nothing but line ends takes about four times its size.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// Appends the file's rows (as `decode` gives them) to `rows`, reading the
// file line by line: the file is never held whole, nor as a string.  On
// failure returns false with the reason and leaves `rows` as they were.  The
// file is read by UserTextFile: a regular file only, opened without
// blocking, of at most kMaxFileBytes, holding UTF-8 text without NUL.
bool load(const QString& path, TapeRows& rows, QString* error);

// The reason given when the rows would not fit on the tape.
QString tooManyRowsReason();

}   // namespace TapeFile
