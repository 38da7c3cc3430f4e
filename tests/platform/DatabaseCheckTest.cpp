// The check of a database file that another program is using: it reads
// the file only under SQLite's locks, so a write of the other program is
// never seen half-done, and a program that starts to write while the check
// reads waits for it.

#include "platform/Database.h"
#include "platform/DatabaseCheck.h"

#include "ChildProcess.h"
#include "OtherProgram.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

const char* const kTables = "PRAGMA journal_mode=WAL;"
                            "CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT, Note BLOB);"
                            "INSERT INTO Items (Name, Note) WITH RECURSIVE n(i) AS "
                            "  (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) SELECT 'item ' || i, "
                            "  randomblob(700) FROM n;";

// One transaction of a busy writer: rows added, changed and taken away, so
// that pages are written, freed and used again; every tenth one folds the
// log into the file.
QString writeOnce(Database& db, int& round)
{
    ++round;
    if (!db.exec(QStringLiteral("BEGIN;"
                                "INSERT INTO Items (Name, Note) WITH RECURSIVE n(i) AS "
                                "  (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                                "  SELECT 'round ' || i, randomblob(900) FROM n;"
                                "UPDATE Items SET Note = randomblob(600) WHERE ID % 7 = %1;"
                                "DELETE FROM Items WHERE ID IN (SELECT ID FROM Items ORDER BY ID LIMIT 15);"
                                "COMMIT;")
                     .arg(round % 7)))
        return QStringLiteral("write: ") + db.lastError();
    if (round % 10 == 0 && !db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return QStringLiteral("checkpoint: ") + db.lastError();
    return {};
}

// The writer's rounds so far, as a reader of the file sees them.
long long roundsWritten(const QString& path)
{
    Database reader;
    if (!reader.openReader(path, TestEnv::kPatienceMs))
        return -1;
    Statement max = reader.prepare(QStringLiteral("SELECT max(ID) FROM Items"));
    return max.next() ? max.int64(0) : -1;
}

TEST(DatabaseCheck, AFileAnotherProgramIsWritingIsNeverJudgedFromAHalfDoneWrite)
{
    const struct {
        const char* what;
        bool keepsItOpen;   // one connection throughout, or one per write
    } writers[] = {
        {"a writer that keeps the file open", true},
        {"a writer that opens the file for each write", false},
    };
    for (const auto& w : writers) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("busy.sqlite"));
        {
            Database db;
            ASSERT_TRUE(db.open(path, true) && db.exec(QString::fromLatin1(kTables))) << db.lastError().toStdString();
            db.setCheckpointOnClose(true);
        }
        Database db;
        int round = 0;
        OtherProgram writer([&] { return !w.keepsItOpen || db.open(path, false); },
                            [&] {
                                // As a script with a busy timeout: a file held by another
                                // program is opened once it lets go.
                                while (!w.keepsItOpen && !db.open(path, false))
                                    if (!db.lastErrorIsBusy())
                                        return QStringLiteral("open: ") + db.lastError();
                                db.setBusyTimeout(TestEnv::kPatienceMs);
                                db.setCheckpointOnClose(true);
                                const QString failure = writeOnce(db, round);
                                if (!w.keepsItOpen)
                                    db.close();
                                return failure;
                            });
        ASSERT_TRUE(writer.started()) << w.what;

        DatabaseCheck::Options options;
        options.busyTimeoutMs = TestEnv::kPatienceMs;
        long long seen = roundsWritten(path);
        for (int i = 0; i < 60; ++i) {
            const DatabaseCheck check = DatabaseCheck::of(path, options);
            ASSERT_EQ(check.verdict, DatabaseCheck::Verdict::Sound)
                << w.what << ", check " << i << ": " << check.why.toStdString();
            // The next check begins after the writer has written again.
            const QDeadlineTimer patience(TestEnv::kPatienceMs);
            long long now = seen;
            while ((now = roundsWritten(path)) == seen && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (now == seen)
                writer.stop();
            ASSERT_NE(now, seen) << w.what << ": the writer stopped: " << writer.said().toStdString();
            seen = now;
        }
        EXPECT_TRUE(writer.stop()) << w.what << ": " << writer.said().toStdString();
    }
}

// A program that starts to use the file while the check reads it (here:
// while the check reads the owner marks) cannot read or write it until the
// check is over.
TEST(DatabaseCheck, AProgramThatStartsWhileTheCheckReadsWaitsForIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("checked.sqlite"));
    // A log of the file's own after a crash, so that the check reads both.
    ASSERT_TRUE(inChild([&] {
                    auto* db = new Database;   // never closed
                    if (!db->open(path, true) || !db->exec(QString::fromLatin1(kTables)) ||
                        !db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"
                                                 "INSERT INTO Items (Name) VALUES ('after the fold')")))
                        return db->lastError();
                    ::kill(::getpid(), SIGKILL);
                    return QStringLiteral("not killed");
                }).status != -1);
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);

    // Another program that opens the file and writes a row, without waiting.
    const auto otherProgramWrites = [&] {
        return inChild([&] {
                   Database db;
                   if (!db.open(path, false))
                       return db.lastErrorIsBusy() ? QStringLiteral("kept waiting") : db.lastError();
                   db.setCheckpointOnClose(false);
                   if (!db.exec(QStringLiteral("INSERT INTO Items (Name) VALUES ('other program')")))
                       return db.lastErrorIsBusy() ? QStringLiteral("kept waiting") : db.lastError();
                   return QStringLiteral("written");
               })
            .said;
    };
    QStringList duringCheck;
    DatabaseCheck::Options options;
    options.ownerMark = [&](Database&) -> std::optional<QString> {
        duringCheck << otherProgramWrites();
        return QString();
    };
    const DatabaseCheck check = DatabaseCheck::of(path, options);
    EXPECT_EQ(check.verdict, DatabaseCheck::Verdict::Sound) << check.why.toStdString();
    EXPECT_EQ(duringCheck, (QStringList{QStringLiteral("kept waiting"), QStringLiteral("kept waiting")}))
        << duringCheck.join('|').toStdString();
    EXPECT_EQ(otherProgramWrites(), QStringLiteral("written")) << "once the check is over";
}

// A file another program holds is judged only by what a reader under its
// locks sees, and never set aside while that program uses it.
TEST(DatabaseCheck, AFileAnotherProgramHoldsIsReadAsItsReadersReadIt)
{
    const struct {
        const char* what;
        const char* hold;   // what the other program does, then keeps doing nothing
        bool damage;        // a page of the file spoilt first
        DatabaseCheck::Verdict verdict;
        const char* why;
    } cases[] = {
        {"a reader of a whole file", "BEGIN; SELECT count(*) FROM Items;", false, DatabaseCheck::Verdict::Sound, ""},
        {"a reader of a damaged file", "BEGIN; SELECT count(*) FROM sqlite_master;", true,
         DatabaseCheck::Verdict::Unreadable, "; another program is using the file, which stays as it is"},
        {"a writer that keeps the file to itself",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Items SET Name = 'mine';", false,
         DatabaseCheck::Verdict::Unreadable, "database is locked"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("held.sqlite"));
        {
            Database db;
            ASSERT_TRUE(db.open(path, true) && db.exec(QString::fromLatin1(kTables)));
            db.setCheckpointOnClose(true);
        }
        if (c.damage) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(4096 * 3 + 100));
            ASSERT_EQ(file.write(QByteArray(2000, '\x55')), 2000);
        }
        Database db;
        OtherProgram holder([&] { return db.open(path, false) && db.exec(QString::fromLatin1(c.hold)); },
                            [] {
                                ::pause();
                                return QString();
                            });
        ASSERT_TRUE(holder.started()) << c.what << ": " << holder.said().toStdString();

        DatabaseCheck::Options options;
        options.busyTimeoutMs = 100;
        const DatabaseCheck check = DatabaseCheck::of(path, options);
        EXPECT_EQ(check.verdict, c.verdict) << c.what << ": " << check.why.toStdString();
        EXPECT_TRUE(*c.why == '\0' ? check.why.isEmpty() : check.why.endsWith(QLatin1String(c.why)))
            << c.what << ": " << check.why.toStdString();
        EXPECT_TRUE(holder.stop()) << c.what;
    }
}

}   // namespace
