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
    : text_(other.text_), count_(other.count_), marks_(other.marks_), bits_(other.bits_),
      generation_(other.generation_)
{
    for (qsizetype b = 0; b < qsizetype(other.ends_.size()); ++b) {
        ends_.push_back(std::make_unique_for_overwrite<quint32[]>(kBlockRows));
        const qsizetype n = qMin(kBlockRows, count_ - (b << kBlockBits));
        std::copy_n(other.ends_[b].get(), n, ends_.back().get());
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
    rows.bits_ = qBound(4, bits, 32);
    return rows;
}

qint64 TapeRows::end(qsizetype i) const
{
    const qint64 low = ends_[size_t(i >> kBlockBits)][i & (kBlockRows - 1)];
    if (marks_.isEmpty())
        return low;
    const qint64 high = std::upper_bound(marks_.cbegin(), marks_.cend(), i) - marks_.cbegin();
    return (high << bits_) | low;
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
    return QByteArrayView(text_.constData() + from, end(i) - from);
}

qint64 TapeRows::utf8Size(qsizetype first) const
{
    if (first <= 0)
        return text_.size();
    return first >= count() ? 0 : text_.size() - start(first);
}

void TapeRows::appendUtf8(QByteArrayView row)
{
    const qint64 before = text_.size();
    const qint64 after = before + row.size();
    // Each multiple of 2^bits_ in (before, after] is reached by this row.
    for (qint64 m = (before >> bits_) + 1; m <= (after >> bits_); ++m)
        marks_.append(count_);
    if (!row.isEmpty())
        text_.append(row.data(), row.size());
    if (count_ >> kBlockBits == qsizetype(ends_.size()))
        ends_.push_back(std::make_unique_for_overwrite<quint32[]>(kBlockRows));
    ends_.back()[count_ & (kBlockRows - 1)] = quint32(after & ((qint64(1) << bits_) - 1));
    ++count_;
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
    text_.truncate(start(count));
    ends_.resize(size_t((count + kBlockRows - 1) >> kBlockBits));
    count_ = count;
    marks_.erase(std::lower_bound(marks_.begin(), marks_.end(), count), marks_.end());
    ++generation_;
    squeeze();
}

void TapeRows::clear()
{
    text_ = QByteArray();
    ends_.clear();
    marks_.clear();
    count_ = 0;
    ++generation_;
}

void TapeRows::reserveUtf8(qint64 bytes)
{
    if (bytes > 0)
        text_.reserve(qsizetype(text_.size() + bytes));
}

void TapeRows::squeeze() { text_.squeeze(); }

QStringList TapeRows::toList(qsizetype first) const
{
    QStringList list;
    list.reserve(qMax<qsizetype>(0, count() - first));
    for (qsizetype i = qMax<qsizetype>(0, first); i < count(); ++i)
        list.append(row(i));
    return list;
}
