#include "mainwindow/tape/TapeFile.h"

#include "mainwindow/tape/TapeMarkup.h"
#include "platform/SafeFile.h"
#include "platform/UserTextFile.h"

namespace TapeFile {

QString header(const QDateTime& when, const QLocale& locale)
{
    return QStringLiteral("Tape Report (%1 at %2)")
        .arg(locale.toString(when.date(), QLocale::ShortFormat), locale.toString(when.time(), QLocale::ShortFormat));
}

namespace {

// Whether UTF-8 text may hold a character kept out of written rows: an
// ASCII control or DEL, or the first byte of U+0080..U+009F (C2) or of
// U+2028 and U+2029 (E2).  Most rows hold none of these bytes and are
// written as they are.
bool mayHoldKeptOut(QByteArrayView utf8)
{
    for (const char ch : utf8) {
        const auto b = uchar(ch);
        if (b < 0x20 || b == 0x7F || b == 0xC2 || b == 0xE2)
            return true;
    }
    return false;
}

}   // namespace

QByteArray encode(const QString& header, TapeRows::Slice rows)
{
    const QByteArray head = header.toUtf8();
    QByteArray bytes;
    bytes.reserve(qsizetype(head.size() + 1 + rows.utf8Size() + rows.size()));
    bytes += head;
    bytes += '\n';
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QByteArrayView row = rows.utf8(i);
        if (mayHoldKeptOut(row))
            bytes += TapeMarkup::withBlanks(rows.at(i)).toUtf8();
        else
            bytes += row;
        bytes += '\n';
    }
    return bytes;
}

QString tooManyRowsReason() { return QStringLiteral("the tape cannot hold more than %1 rows").arg(TapeRows::kMaxRows); }

namespace {

// Adds a file's line to `rows` as a row, unless it is a header line.
void takeLine(QByteArrayView line, TapeRows& rows)
{
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    static constexpr char kHeader[] = "Tape Report";
    constexpr qsizetype kHeaderSize = sizeof(kHeader) - 1;
    if (line.startsWith(QByteArrayView(kBom, 3)))
        line = line.sliced(3);
    if (line.size() >= kHeaderSize && qstrnicmp(line.data(), kHeader, kHeaderSize) == 0)
        return;
    rows.appendUtf8(line);
}

}   // namespace

QStringList decode(const QByteArray& data)
{
    TapeRows rows;
    UserTextFile::splitLines(data, [&](QByteArrayView line) { takeLine(line, rows); });
    return rows.toList();
}

bool save(const QString& path, const QString& header, TapeRows::Slice rows, QString* error)
{
    return SafeFile::write(path, encode(header, rows), error);
}

bool load(const QString& path, TapeRows& rows, QString* error)
{
    const qsizetype before = rows.count();
    bool full = false;   // the tape has no room for a row read
    QString why;
    const bool read = UserTextFile::readLines(
        path, {kMaxFileBytes, 0},
        [&](QByteArrayView line) {
            if (full)
                return;
            takeLine(line, rows);
            full = rows.count() > TapeRows::kMaxRows;
        },
        &why,
        // The rows' text is at most the file's bytes: room for it all at
        // once, so the text is never moved while it grows.
        [&](qint64 bytes) { rows.reserveUtf8(bytes); });
    if (!read || full) {
        rows.truncate(before);
        if (error)
            *error = read ? tooManyRowsReason() : why;
        return false;
    }
    rows.squeeze();   // the room the line ends took
    return true;
}

}   // namespace TapeFile
