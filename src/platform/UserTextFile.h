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
// The text is decoded by Utf8Text, whose rules for UTF-8 it follows.
//
// Every refusal gives one short reason that completes the sentence
// "Abacor could not read <file>: ...".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace UserTextFile {

struct Limits {
    qint64 maxBytes = 0;
    qint64 maxLines = 0;   // 0: no limit on the lines
};

// The whole file as text; on failure false with the reason, `text` untouched.
bool read(const QString& path, const Limits& limits, QString* text, QString* error);

// The same rules on bytes already in memory (no file, no size check).
bool decode(QByteArrayView bytes, const Limits& limits, QString* text, QString* error);

// Receives one line: its UTF-8 bytes without the line end.
using LineSink = std::function<void(QByteArrayView line)>;

// The file line by line, without holding more of it than the line being
// read and a piece of about 1 MB: `take` gets each line in order as soon as
// the piece that ends it is read and checked.  The same rules as `read`
// (the lines are UTF-8 without NUL, a byte-order mark at the very start of
// the file is dropped); a refusal can come after some lines were handed
// over, so a reader that takes all or nothing undoes what it took when
// this returns false.  `sized`, when given, is told the file's size once
// the file is open and within the limit, before the first line.
bool readLines(const QString& path, const Limits& limits, const LineSink& take, QString* error,
               const std::function<void(qint64 bytes)>& sized = {});

// Hands each line of `bytes` to `take` as `readLines` splits them (no
// checks, no byte-order mark dropped).
void splitLines(QByteArrayView bytes, const LineSink& take);

// The reasons, as `read` gives them.
QString tooLargeReason(qint64 maxBytes);       // "it is larger than 16 MB"
QString tooManyLinesReason(qint64 maxLines);   // "it holds more than 100000 lines"
QString notRegularReason();                    // "it is not a regular file"
QString notTextReason();                       // "it is not UTF-8 text"

// The number of lines of `bytes` as `read` counts them.
qint64 lineCount(QByteArrayView bytes);

}   // namespace UserTextFile
