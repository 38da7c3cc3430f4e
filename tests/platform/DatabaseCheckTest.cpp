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

const char* const kTables =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE Loans (ID INTEGER PRIMARY KEY, Locked INTEGER, LoanName TEXT, AmountFinanced REAL, "
    "  InterestRate REAL);"
    "INSERT INTO Loans (Locked, LoanName) WITH RECURSIVE n(i) AS "
    "  (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) SELECT 0, 'Loan ' || i || printf('%0700d', i) FROM n;";

// The writer's rounds so far, as a reader of the file sees them.
long long roundsWritten(const QString& path)
{
    Database reader;
    if (!reader.openReader(path, TestEnv::kPatienceMs))
        return -1;
    Statement max = reader.prepare(QStringLiteral("SELECT max(ID) FROM Loans"));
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
        const auto writer = writingProgram(path, w.keepsItOpen);
        ASSERT_TRUE(writer->started()) << w.what;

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
                writer->stop();
            ASSERT_NE(now, seen) << w.what << ": the writer stopped: " << writer->said().toStdString();
            seen = now;
        }
        EXPECT_TRUE(writer->stop()) << w.what << ": " << writer->said().toStdString();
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
                                                 "INSERT INTO Loans (LoanName) VALUES ('after the fold')")))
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
                   if (!db.exec(QStringLiteral("INSERT INTO Loans (LoanName) VALUES ('other program')")))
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
        {"a reader of a whole file", "BEGIN; SELECT count(*) FROM Loans;", false, DatabaseCheck::Verdict::Sound, ""},
        {"a reader of a damaged file", "BEGIN; SELECT count(*) FROM sqlite_master;", true,
         DatabaseCheck::Verdict::Unreadable, "; another program is using the file, which stays as it is"},
        {"a writer that keeps the file to itself",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Loans SET LoanName = 'mine';", false,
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
        const auto holder =
            holdingProgram([&] { return db.open(path, false) && db.exec(QString::fromLatin1(c.hold)); });
        ASSERT_TRUE(holder->started()) << c.what << ": " << holder->said().toStdString();

        DatabaseCheck::Options options;
        options.busyTimeoutMs = 100;
        const DatabaseCheck check = DatabaseCheck::of(path, options);
        EXPECT_EQ(check.verdict, c.verdict) << c.what << ": " << check.why.toStdString();
        EXPECT_TRUE(*c.why == '\0' ? check.why.isEmpty() : check.why.endsWith(QLatin1String(c.why)))
            << c.what << ": " << check.why.toStdString();
        EXPECT_TRUE(holder->stop()) << c.what;
    }
}

}   // namespace
