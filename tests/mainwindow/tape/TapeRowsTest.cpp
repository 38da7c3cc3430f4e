// The tape's row store: what goes in comes out, whatever the rows' lengths,
// across the store's blocks and its 4 GB marks (crossed here with small
// marks).

#include "mainwindow/tape/TapeRows.h"

#include <gtest/gtest.h>

namespace {

QStringList sampleRows()
{
    return {QStringLiteral("<RC0>1,234.50 +"),
            QString(),
            QStringLiteral("<RC0><B>Total: </B>42"),
            QString::fromUtf8("<RC0>\u221A9 \u20AC \u00F7 \U0001F600"),
            QString(QChar(0xFEFF)) + QStringLiteral("kept mark"),
            QString()};
}

TEST(TapeRows, GivesBackEveryRowAsAppended)
{
    TapeRows rows;
    EXPECT_TRUE(rows.isEmpty());
    for (const QString& row : sampleRows())
        rows.append(row);
    ASSERT_EQ(rows.count(), 6);
    EXPECT_EQ(rows.toList(), sampleRows());
    for (int i = 0; i < rows.count(); ++i) {
        EXPECT_EQ(rows.row(i), sampleRows().at(i)) << i;
        EXPECT_EQ(rows.utf8(i), sampleRows().at(i).toUtf8()) << i;
    }
    EXPECT_EQ(rows.row(-1), QString());
    EXPECT_EQ(rows.row(6), QString());
    EXPECT_EQ(rows.toList(4), sampleRows().mid(4));

    // A file's lines go in as they are.
    rows.appendUtf8("<RC1>-5");
    EXPECT_EQ(rows.row(6), QStringLiteral("<RC1>-5"));
    EXPECT_EQ(TapeRows(sampleRows()).toList(), sampleRows());
}

TEST(TapeRows, ASliceReadsFromItsFirstRow)
{
    const TapeRows rows(sampleRows());
    const TapeRows::Slice tail = rows.from(2);
    ASSERT_EQ(tail.size(), 4);
    EXPECT_EQ(tail.at(0), sampleRows().at(2));
    EXPECT_EQ(tail.utf8(1), sampleRows().at(3).toUtf8());
    qint64 bytes = 0;
    for (const QString& row : sampleRows().mid(2))
        bytes += row.toUtf8().size();
    EXPECT_EQ(tail.utf8Size(), bytes);
    EXPECT_TRUE(rows.from(6).isEmpty());
    EXPECT_TRUE(rows.from(99).isEmpty());
    EXPECT_EQ(TapeRows::Slice(rows).size(), 6);
}

TEST(TapeRows, TruncateAndClearDropRowsAndRenameTheRest)
{
    TapeRows rows(sampleRows());
    const quint64 key = rows.key(1);
    rows.truncate(3);
    EXPECT_EQ(rows.toList(), sampleRows().mid(0, 3));
    EXPECT_NE(rows.key(1), key);   // a layout kept for the old rows is not taken for these
    rows.append(QStringLiteral("after"));
    EXPECT_EQ(rows.row(3), QStringLiteral("after"));
    EXPECT_EQ(rows.utf8Size(), (sampleRows().mid(0, 3).join(QString()) + QStringLiteral("after")).toUtf8().size());
    rows.truncate(10);   // more than it has: nothing changes
    EXPECT_EQ(rows.count(), 4);

    const quint64 before = rows.key(0);
    rows.clear();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.utf8Size(), 0);
    rows.append(QStringLiteral("new"));
    EXPECT_NE(rows.key(0), before);
    EXPECT_EQ(rows.toList(), QStringList{QStringLiteral("new")});
}

// Many rows fill several blocks of ends; a cut at a block's edge and one
// inside a block both leave the store whole.
TEST(TapeRows, RowsAcrossBlocksAndCutsAtTheirEdges)
{
    constexpr int kRows = 200'000;
    auto text = [](int i) { return i % 3 == 0 ? QString() : QStringLiteral("<RC0>%1 +").arg(i); };
    TapeRows rows;
    for (int i = 0; i < kRows; ++i)
        rows.append(text(i));
    ASSERT_EQ(rows.count(), kRows);
    for (int i : {0, 1, 65'535, 65'536, 65'537, 131'071, 131'072, kRows - 1})
        EXPECT_EQ(rows.row(i), text(i)) << i;

    for (int cut : {131'073, 131'072, 65'536, 65'535}) {
        rows.truncate(cut);
        ASSERT_EQ(rows.count(), cut);
        EXPECT_EQ(rows.row(cut - 1), text(cut - 1)) << cut;
        rows.append(QStringLiteral("x"));
        EXPECT_EQ(rows.row(cut), QStringLiteral("x")) << cut;
        EXPECT_EQ(rows.row(cut - 1), text(cut - 1)) << cut;
        rows.truncate(cut);
    }
}

// With ends kept in 4 bits the text crosses a mark every 16 bytes: short
// rows, empty rows on a mark, and rows that cross several marks at once all
// read back, also after cuts and in a copy.
TEST(TapeRows, RowsCrossingTheOffsetMarksReadBack)
{
    QStringList expected;
    TapeRows rows = TapeRows::withOffsetBits(4);
    for (int i = 0; i < 300; ++i) {
        const QString row = i % 7 == 0 ? QString() : QString(i % 50, QChar(u'a' + i % 26));
        rows.append(row);
        expected.append(row);
    }
    EXPECT_EQ(rows.toList(), expected);
    const TapeRows copy = rows;

    for (int cut : {250, 123, 16, 1}) {
        rows.truncate(cut);
        expected = expected.mid(0, cut);
        rows.append(QString(40, u'z'));
        expected.append(QString(40, u'z'));
        rows.append(QString());
        expected.append(QString());
        EXPECT_EQ(rows.toList(), expected) << cut;
    }
    EXPECT_EQ(copy.count(), 300);   // the copy kept its own rows
    EXPECT_EQ(copy.row(299), QString(299 % 50, QChar(u'a' + 299 % 26)));
}

TEST(TapeRows, ACopyIsItsOwn)
{
    TapeRows rows(sampleRows());
    TapeRows copy(rows);
    copy.truncate(1);
    copy.append(QStringLiteral("copy"));
    EXPECT_EQ(rows.toList(), sampleRows());
    EXPECT_EQ(copy.toList(), (QStringList{sampleRows().at(0), QStringLiteral("copy")}));
    rows = copy;
    EXPECT_EQ(rows.toList(), copy.toList());
}

}   // namespace
