#pragma once

// The rows of the tape, kept compactly: the text of every row in one UTF-8
// buffer and, for each row, where it ends in that buffer (32 bits; the rare
// crossing of a 4 GB mark is kept apart).  A row costs the tape its text
// and 4 bytes, so a tape of millions of blank rows takes a few bytes a row
// where a list of strings took dozens.  The ends are kept in blocks of
// 65,536, so a growing tape never copies the ends it has.  QtCore only.
//
// Rows are only appended (or all dropped, or cut back to an earlier
// count); a row never changes in place.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

class TapeRows {
public:
    // The most rows the tape holds (a list view counts rows in an int).
    static constexpr qsizetype kMaxRows = std::numeric_limits<int>::max();

    TapeRows() = default;
    TapeRows(std::initializer_list<QString> rows);
    explicit TapeRows(const QStringList& rows);
    TapeRows(const TapeRows& other);
    TapeRows& operator=(const TapeRows& other);
    TapeRows(TapeRows&&) noexcept = default;
    TapeRows& operator=(TapeRows&&) noexcept = default;

    qsizetype count() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }

    // Row `i`'s text (every character kept, a leading U+FEFF too); an empty
    // text for a row that does not exist.
    QString row(qsizetype i) const;
    // Row `i`'s UTF-8 bytes, valid until the rows change.
    QByteArrayView utf8(qsizetype i) const;
    // The bytes of the rows' text from row `first` on.
    qint64 utf8Size(qsizetype first = 0) const;

    // Tells row `i` from every other row these rows have held, also one
    // at the same place before a clear or a cut: a layout kept under this
    // key belongs to this row's text.
    quint64 key(qsizetype i) const { return (quint64(mGeneration) << 32) | quint64(i); }

    void append(QStringView row);
    // A row already in UTF-8 (a file's line, checked by its reader).
    void appendUtf8(QByteArrayView row);
    void append(const QStringList& rows);
    // Keeps the first `count` rows (what a failed read had appended goes).
    void truncate(qsizetype count);
    void clear();
    // Makes room for `bytes` more bytes of text at once (a file of that
    // size is about to be read), so that the text is not moved as it grows.
    void reserveUtf8(qint64 bytes);
    // Gives back the room for text kept beyond what the rows hold.
    void squeeze();

    // Every row from `first` on, as strings: for tests and small tapes.
    QStringList toList(qsizetype first = 0) const;

    // The rows of a TapeRows from `first` on, by reference: the tape file
    // and the printed report take the tape without its first row (the
    // blank row a clear leaves) this way, without a copy.
    class Slice {
    public:
        Slice(const TapeRows& rows, qsizetype first = 0)
            : mRows(&rows), mFirst(qBound<qsizetype>(0, first, rows.count()))
        {
        }
        qsizetype size() const { return mRows->count() - mFirst; }
        bool isEmpty() const { return size() == 0; }
        QString at(qsizetype i) const { return mRows->row(mFirst + i); }
        QByteArrayView utf8(qsizetype i) const { return mRows->utf8(mFirst + i); }
        qint64 utf8Size() const { return mRows->utf8Size(mFirst); }

    private:
        const TapeRows* mRows;
        qsizetype mFirst;
    };
    Slice from(qsizetype first) const { return Slice(*this, first); }

    // For tests: ends kept in `bits` bits (below 32), so that the marks
    // are crossed by a few rows.
    static TapeRows withOffsetBits(int bits);

private:
    static constexpr int kBlockBits = 16;
    static constexpr qsizetype kBlockRows = qsizetype(1) << kBlockBits;

    qint64 start(qsizetype i) const { return i == 0 ? 0 : end(i - 1); }
    qint64 end(qsizetype i) const;

    QByteArray mText;
    // The low `mBits` bits of where each row ends, kBlockRows a block (a
    // block's memory is taken as its rows come).
    std::vector<std::unique_ptr<quint32[]>> mEnds;
    qsizetype mCount = 0;
    // For each multiple of 2^mBits the text reached, in order: the row
    // whose end reached it.
    QList<qsizetype> mMarks;
    int mBits = 32;
    quint32 mGeneration = 0;
};
