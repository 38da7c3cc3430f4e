// The marks of the write-ahead log's cycles: one mark in each cycle, stored
// with the cycle's first change and never without one, folds made by the
// connection itself, and the caller's statements as they would be without
// the mark.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class LogMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("marked.sqlite"));
        ASSERT_TRUE(db.open(path, true));
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE Items (ID INTEGER PRIMARY KEY, "
                                           "Name TEXT); CREATE TABLE Marks (ID INTEGER PRIMARY KEY, Cycle TEXT)")));
        db.setCheckpointOnClose(true);
        // A first whole fold, as a file the program made and closed lies.
        Statement fold = db.prepare(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(fold.next());
    }

    // Marks as the program does, counting them; `refuse` makes the next one fail.
    bool markLogCycles(int foldFrames = 20)
    {
        Database::LogMark mark;
        mark.write = [this](Database& d) {
            if (refuse)
                return d.exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            ++marks;
            return d.exec(QStringLiteral("INSERT INTO Marks (Cycle) VALUES ('%1')").arg(marks));
        };
        mark.foldFrames = foldFrames;
        return db.markLogCycles(std::move(mark));
    }

    bool add(const QString& name)
    {
        Statement insert = db.prepare(QStringLiteral("INSERT INTO Items (Name) VALUES (?)"));
        return insert.bind(1, name) && insert.run();
    }

    long long count(const QString& table)
    {
        Statement select = db.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
        return select.next() ? select.int64(0) : -1;
    }

    qint64 logSize() const { return QFileInfo(path + QStringLiteral("-wal")).size(); }

    QTemporaryDir folder;
    QString path;
    Database db;
    int marks = 0;
    bool refuse = false;
};

TEST_F(LogMarks, NothingIsWrittenUntilSomethingChangesThenTheChangeCarriesTheMark)
{
    ASSERT_TRUE(markLogCycles());
    EXPECT_EQ(logSize(), 0);
    // Reads, and statements that change nothing, write nothing.
    EXPECT_EQ(count(QStringLiteral("Items")), 0);
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Items (ID INTEGER PRIMARY KEY, Name TEXT)")));
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(logSize(), 0);

    ASSERT_TRUE(add(QStringLiteral("first")));
    EXPECT_EQ(marks, 1);
    // The caller's own statement, not the mark, is what it reads of.
    EXPECT_EQ(db.lastInsertRowId(), 1);
    EXPECT_EQ(db.changes(), 1);
    ASSERT_TRUE(add(QStringLiteral("second")));
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN; UPDATE Items SET Name = 'x'; DELETE FROM Items WHERE ID = 1; COMMIT")));
    EXPECT_EQ(marks, 1) << "one mark in a cycle";
    EXPECT_EQ(count(QStringLiteral("Marks")), 1);
}

TEST_F(LogMarks, EachFoldBeginsACycleWhoseFirstChangeCarriesANewMark)
{
    ASSERT_TRUE(markLogCycles(20));
    // A fold after each commit that left 20 frames or more empties the log.
    int folds = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(add(QStringLiteral("item %1").arg(i)));
        EXPECT_EQ(marks, folds + 1) << "one mark in each cycle, with its first change";
        if (logSize() == 0)
            ++folds;
        else
            EXPECT_LT(logSize(), 32 + 25 * 4120);
    }
    EXPECT_GE(folds, 3);
    EXPECT_EQ(count(QStringLiteral("Items")), 100);
}

TEST_F(LogMarks, AMarkUndoneWithItsTransactionIsDueAgain)
{
    ASSERT_TRUE(markLogCycles());
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(add(QStringLiteral("undone")));
    ASSERT_TRUE(db.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(marks, 1);
    ASSERT_TRUE(add(QStringLiteral("kept")));
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(count(QStringLiteral("Marks")), 1);
    EXPECT_EQ(count(QStringLiteral("Items")), 1);
}

TEST_F(LogMarks, AMarkThatCannotBeStoredFailsTheChangeItWouldGoWith)
{
    ASSERT_TRUE(markLogCycles());
    refuse = true;
    EXPECT_FALSE(add(QStringLiteral("refused")));
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("no such table: NoSuchTable"))) << db.lastError().toStdString();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(QStringLiteral("Items")), 0);
    refuse = false;
    ASSERT_TRUE(add(QStringLiteral("stored")));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(count(QStringLiteral("Items")), 1);
}

TEST_F(LogMarks, StatementsThatMayNotRunInATransactionRunAsBefore)
{
    ASSERT_TRUE(markLogCycles());
    ASSERT_TRUE(db.exec(QStringLiteral("VACUUM"))) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA user_version = 7"))) << db.lastError().toStdString();
    ASSERT_TRUE(add(QStringLiteral("after")));
    EXPECT_EQ(count(QStringLiteral("Items")), 1);
}

TEST_F(LogMarks, ALogAnotherProgramBeganAnewGetsAMarkWithTheNextChange)
{
    ASSERT_TRUE(markLogCycles(100000));
    ASSERT_TRUE(add(QStringLiteral("marked")));
    ASSERT_EQ(marks, 1);
    // Another program folds the whole log in; the next change begins it anew.
    Database other;
    ASSERT_TRUE(other.open(path, false));
    Statement fold = other.prepare(QStringLiteral("PRAGMA wal_checkpoint(RESTART)"));
    ASSERT_TRUE(fold.next());
    ASSERT_EQ(fold.int64(0), 0);
    fold = Statement();
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Items (Name) VALUES ('other')")));
    other.close();
    // This commit finds the log begun anew; the next change marks the cycle.
    ASSERT_TRUE(add(QStringLiteral("unmarked")));
    EXPECT_EQ(marks, 1);
    ASSERT_TRUE(add(QStringLiteral("marks the cycle")));
    EXPECT_EQ(marks, 2);
    ASSERT_TRUE(add(QStringLiteral("in the same cycle")));
    EXPECT_EQ(marks, 2);
}

TEST_F(LogMarks, AConnectionThatFindsTheLogHeldByAnotherProgramLeavesItsCycleUnmarked)
{
    db.close();
    Database other;
    ASSERT_TRUE(other.open(path, false));
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Items (Name) VALUES ('other')")));
    // Another program reads: the log cannot be folded in.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN")));
    Statement read = other.prepare(QStringLiteral("SELECT count(*) FROM Items"));
    ASSERT_TRUE(read.next());
    ASSERT_EQ(read.int64(0), 1);
    read = Statement();
    ASSERT_TRUE(db.open(path, false));
    ASSERT_TRUE(markLogCycles());
    ASSERT_TRUE(add(QStringLiteral("in the cycle found")));
    EXPECT_EQ(marks, 0);
    ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
}

}   // namespace
