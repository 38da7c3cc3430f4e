/*
 * Keeps rows as one UTF-8 buffer plus, for each row, the low mBits bits of its end offset, stored
 * in blocks of 65,536 rows. mMarks lists, for each multiple of 2^mBits the text crossed, the row
 * that crossed it. end() rebuilds a full offset as (the number of marks at or before the row)
 * shifted left by mBits, ORed with the low bits. Rows go in only through appendUtf8, and truncate
 * and clear bump mGeneration so key() changes.
 */
#include "mainwindow/tape/TapeRows.h"

#include "platform/Utf8Text.h"

#include <algorithm>

TapeRows::TapeRows(std::initializer_list<QString> rows)
{
    for (const QString& row : rows)
        append(row);
}

TapeRows::TapeRows(const QStringList& rows) { append(rows); }

TapeRows::TapeRows(const TapeRows& other)
    : mText(other.mText), mCount(other.mCount), mMarks(other.mMarks), mBits(other.mBits), mGeneration(other.mGeneration)
{
    // Only the filled slots of each block are copied: the last block holds mCount - b·65,536 rows,
    // and the others are capped at kBlockRows.
    for (qsizetype b = 0; b < qsizetype(other.mEnds.size()); ++b) {
        mEnds.push_back(std::make_unique_for_overwrite<quint32[]>(kBlockRows));
        const qsizetype n = qMin(kBlockRows, mCount - (b << kBlockBits));
        std::copy_n(other.mEnds[b].get(), n, mEnds.back().get());
    }
}

TapeRows& TapeRows::operator=(const TapeRows& other)
{
    if (this != &other)
        *this = TapeRows(other);
    return *this;
}

TapeRows TapeRows::withOffsetBits(int bits)
{
    TapeRows rows;
    rows.mBits = qBound(4, bits, 32);
    return rows;
}

qint64 TapeRows::end(qsizetype i) const
{
    const qint64 low = mEnds[size_t(i >> kBlockBits)][i & (kBlockRows - 1)];
    if (mMarks.isEmpty())
        return low;
    // Example with mBits 4: rows of 10 bytes end at 10, 20 and 30, and row 1 crosses 16, so mMarks
    // is {1}. Row 2 stores 30 & 15 = 14, and upper_bound counts one mark, giving (1 << 4) | 14 =
    // 30.
    const qint64 high = std::upper_bound(mMarks.cbegin(), mMarks.cend(), i) - mMarks.cbegin();
    return (high << mBits) | low;
}

QString TapeRows::row(qsizetype i) const
{
    if (i < 0 || i >= count())
        return QString();
    return Utf8Text::decode(utf8(i));
}

QByteArrayView TapeRows::utf8(qsizetype i) const
{
    if (i < 0 || i >= count())
        return {};
    const qint64 from = start(i);
    return QByteArrayView(mText.constData() + from, end(i) - from);
}

qint64 TapeRows::utf8Size(qsizetype first) const
{
    if (first <= 0)
        return mText.size();
    return first >= count() ? 0 : mText.size() - start(first);
}

void TapeRows::appendUtf8(QByteArrayView row)
{
    const qint64 before = mText.size();
    const qint64 after = before + row.size();
    // Each multiple of 2^mBits in (before, after] is reached by this row.
    for (qint64 m = (before >> mBits) + 1; m <= (after >> mBits); ++m)
        mMarks.append(mCount);
    if (!row.isEmpty())
        mText.append(row.data(), row.size());
    if (mCount >> kBlockBits == qsizetype(mEnds.size()))
        mEnds.push_back(std::make_unique_for_overwrite<quint32[]>(kBlockRows));
    mEnds.back()[mCount & (kBlockRows - 1)] = quint32(after & ((qint64(1) << mBits) - 1));
    ++mCount;
}

void TapeRows::append(QStringView row)
{
    if (row.isEmpty())
        appendUtf8({});
    else
        appendUtf8(row.toUtf8());
}

void TapeRows::append(const QStringList& rows)
{
    for (const QString& row : rows)
        append(row);
}

void TapeRows::truncate(qsizetype count)
{
    if (count < 0 || count >= this->count())
        return;
    // The text is cut before mCount and mMarks change, because start() reads both.
    mText.truncate(start(count));
    mEnds.resize(size_t((count + kBlockRows - 1) >> kBlockBits));
    mCount = count;
    mMarks.erase(std::lower_bound(mMarks.begin(), mMarks.end(), count), mMarks.end());
    ++mGeneration;
    squeeze();
}

void TapeRows::clear()
{
    mText = QByteArray();
    mEnds.clear();
    mMarks.clear();
    mCount = 0;
    ++mGeneration;
}

void TapeRows::reserveUtf8(qint64 bytes)
{
    if (bytes > 0)
        mText.reserve(qsizetype(mText.size() + bytes));
}

void TapeRows::squeeze() { mText.squeeze(); }

QStringList TapeRows::toList(qsizetype first) const
{
    QStringList list;
    list.reserve(qMax<qsizetype>(0, count() - first));
    for (qsizetype i = qMax<qsizetype>(0, first); i < count(); ++i)
        list.append(row(i));
    return list;
}
