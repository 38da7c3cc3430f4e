// The write-ahead log and the rollback journal read as SQLite reads them,
// each made by SQLite itself: what is read of them agrees with what SQLite
// reads with the file.

#include "platform/Database.h"
#include "platform/SqliteLog.h"

#include "ChildProcess.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database in rollback mode, made in `folder` by `sql`; empty when it
// could not be made.
QString madeDatabase(const QTemporaryDir& folder, const char* sql)
{
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    Database db;
    return db.open(path, true) && db.exec(QString::fromLatin1(sql)) ? path : QString();
}

long long countOf(Database& db, const char* sql)
{
    Statement s = db.prepare(QString::fromLatin1(sql));
    return s.next() ? s.int64(0) : -1;
}

TEST(SqliteLog, AWriteAheadLogIsReadUpToTheLastWholeTransactionAsSqliteReadsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("log.sqlite"));
    // Transactions that make a table, grow the file, change a row, free
    // pages and grow it again; the database's size after each.
    const char* const transactions[] = {
        "CREATE TABLE t (ID INTEGER PRIMARY KEY, v BLOB)",
        "INSERT INTO t (v) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "SELECT randomblob(500) FROM n",
        "UPDATE t SET v = x'00' WHERE ID = 5",
        "DELETE FROM t WHERE ID > 50",
        "INSERT INTO t (v) SELECT randomblob(3000)",
    };
    QList<quint32> sizes;
    QList<long long> rows;
    Database db;
    ASSERT_TRUE(db.open(path, true));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0")));
    for (const char* sql : transactions) {
        ASSERT_TRUE(db.exec(QString::fromLatin1(sql))) << sql << ": " << db.lastError().toStdString();
        sizes << quint32(countOf(db, "PRAGMA page_count"));
        rows << countOf(db, "SELECT count(*) FROM t");
    }
    // A transaction too big for the cache writes frames before its end;
    // undone, they stay in the log, never read.
    const qint64 committedBytes = QFileInfo(path + QStringLiteral("-wal")).size();
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA cache_size=1; BEGIN;"
                                       "INSERT INTO t (v) WITH RECURSIVE n(i) AS "
                                       "  (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                       "SELECT randomblob(900) FROM n;")));
    ASSERT_TRUE(db.exec(QStringLiteral("ROLLBACK")));
    db.setCheckpointOnClose(false);
    db.close();
    const QString log = path + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(log).size(), committedBytes) << "frames of the undone transaction are in the log";

    const std::optional<SqliteLog::Wal> wal = SqliteLog::readWal(log);
    ASSERT_TRUE(wal);
    EXPECT_EQ(wal->pageSize, 4096u);
    EXPECT_EQ(wal->commitSizes, sizes);
    EXPECT_GE(wal->firstPageCounters.size(), 3) << "the transactions that grow or shrink the file write page 1";
    EXPECT_EQ(wal->firstPageCounters.size(), wal->firstPageDigests.size());
    const std::optional<SqliteLog::FileHead> head = SqliteLog::readFileHead(path);
    ASSERT_TRUE(head);
    EXPECT_EQ(SqliteLog::walMismatch(*head, *wal), QString());

    // A byte spoilt in a frame of the fourth transaction: SQLite reads the
    // first three, and so does the log's reader.
    const int spoilt = 3;
    QByteArray bytes = readAll(log);
    const qint64 frame = 24 + 4096;
    const qint64 framesBefore = [&] {
        // The frames of the first three transactions: up to the third commit.
        qint64 frames = 0;
        int commits = 0;
        for (qint64 at = 32; at + frame <= bytes.size() && commits < spoilt; at += frame, ++frames)
            if (qFromBigEndian<quint32>(bytes.constData() + at + 4) != 0)
                ++commits;
        return frames;
    }();
    bytes[32 + framesBefore * frame + 24 + 1000] = char(bytes[32 + framesBefore * frame + 24 + 1000] ^ 0x5a);
    QFile::remove(path + QStringLiteral("-shm"));
    QFile out(log);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    const std::optional<SqliteLog::Wal> torn = SqliteLog::readWal(log);
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->commitSizes, sizes.mid(0, spoilt));
    Database reader;
    ASSERT_TRUE(reader.openCopyOnWrite(path)) << reader.lastError().toStdString();
    EXPECT_EQ(countOf(reader, "SELECT count(*) FROM t"), rows[spoilt - 1]);
}

// Runs `sql` on `path` in rollback mode in a child process that the kernel
// ends as the transaction first writes past the file's end; true when it
// ended so.
bool cutShortAsTheFileGrows(const QString& path, const QString& sql)
{
    const ChildOutcome out = inChild([&] {
        auto* db = new Database;   // never closed
        if (!db->open(path, false))
            return db->lastError();
        std::signal(SIGXFSZ, SIG_DFL);
        const FileSizeLimit limit(rlim_t(QFileInfo(path).size()));
        db->exec(sql);
        return QStringLiteral("not cut short: ") + db->lastError();
    });
    return WIFSIGNALED(out.status) && WTERMSIG(out.status) == SIGXFSZ;
}

TEST(SqliteLog, ARollbackJournalIsReadAsSqliteRollsItBack)
{
    QTemporaryDir folder;
    const QString path = madeDatabase(
        folder, "CREATE TABLE t (ID INTEGER PRIMARY KEY, v BLOB);"
                "INSERT INTO t (v) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                "SELECT randomblob(500) FROM n;");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = readAll(path);
    ASSERT_TRUE(cutShortAsTheFileGrows(path, QStringLiteral("CREATE TABLE Extra (x)")));
    const QByteArray cut = readAll(path);
    ASSERT_NE(cut.left(4096), before.left(4096)) << "page 1 reached the file";

    const QString journalPath = path + QStringLiteral("-journal");
    const std::optional<SqliteLog::Journal> journal = SqliteLog::readJournal(journalPath, 4096);
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->changesFile());
    EXPECT_EQ(journal->pageSize, 4096u);
    EXPECT_EQ(journal->originalPages, quint32(before.size() / 4096));
    EXPECT_GE(journal->records, 1);
    ASSERT_TRUE(journal->firstPage);
    EXPECT_EQ(*journal->firstPage, before.left(4096));
    const std::optional<SqliteLog::FileHead> head = SqliteLog::readFileHead(path);
    ASSERT_TRUE(head);
    EXPECT_EQ(SqliteLog::journalMismatch(*head, *journal), QString());

    // SQLite rolls it back to the file as it was.
    {
        Database db;
        ASSERT_TRUE(db.open(path, false));
        EXPECT_EQ(countOf(db, "SELECT count(*) FROM sqlite_master"), 1);
    }
    EXPECT_EQ(readAll(path), before);
}

TEST(SqliteLog, AJournalWhoseHeaderWasNeverWrittenChangesNothing)
{
    QTemporaryDir folder;
    const QString path = madeDatabase(folder, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('a');");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = readAll(path);
    // Killed with a change made in memory: the journal holds the page as it
    // was, under a header not yet written.
    ASSERT_TRUE(WIFSIGNALED(inChild([&] {
                                auto* db = new Database;   // never closed
                                if (!db->open(path, false) || !db->exec(QStringLiteral("BEGIN; UPDATE t SET v = 'b'")))
                                    return db->lastError();
                                ::kill(::getpid(), SIGKILL);
                                return QString();
                            }).status));
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    const std::optional<SqliteLog::Journal> journal = SqliteLog::readJournal(path + QStringLiteral("-journal"), 4096);
    ASSERT_TRUE(journal);
    EXPECT_FALSE(journal->changesFile());
    EXPECT_EQ(journal->records, 0);
    EXPECT_EQ(readAll(path), before);
}

}   // namespace
