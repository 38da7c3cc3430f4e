#pragma once

// Reading a text file the user chose (a tape, a loan CSV file): the one
// place that decides what such a file may be, so a rule added here holds
// for every reader.  QtCore only.
//
//  * only a regular file is read; it is opened without blocking, so a named
//    pipe, a device or a socket is refused at once instead of waiting for a
//    writer or reading forever;
//  * at most `maxBytes` are read: a larger file is refused before its
//    content is read, and one that grows past the limit while it is read is
//    refused too;
//  * at most `maxLines` lines (LF, CR LF or CR; a final line end starts no
//    further line), counted on the bytes before they are decoded;
//  * the text is UTF-8 without a NUL character;
//  * a byte-order mark at the very start of the file is dropped (one
//    anywhere else is part of the text).
//
// Every refusal gives one short reason that completes the sentence
// "Abacor could not read <file>: ...".

#include <QByteArray>
#include <QString>

namespace UserTextFile {

struct Limits {
    qint64 maxBytes = 0;
    qint64 maxLines = 0;   // 0: no limit on the lines
};

// The whole file as text; on failure false with the reason, `text` untouched.
bool read(const QString& path, const Limits& limits, QString* text, QString* error);

// The same rules on bytes already in memory (no file, no size check).
bool decode(const QByteArray& bytes, const Limits& limits, QString* text, QString* error);

// The reasons, as `read` gives them.
QString tooLargeReason(qint64 maxBytes);       // "it is larger than 16 MB"
QString tooManyLinesReason(qint64 maxLines);   // "it holds more than 100000 lines"
QString notRegularReason();                    // "it is not a regular file"
QString notTextReason();                       // "it is not UTF-8 text"

// The number of lines of `bytes` as `read` counts them.
qint64 lineCount(const QByteArray& bytes);

}  // namespace UserTextFile
