// The claim on the preferences file itself: which process holds it, found
// through any name of the file, for a file the user may write and one made
// read-only; and a claim that leaves SQLite's locks, and the start-up check
// that holds them, alone.

#include "platform/Database.h"
#include "platform/FileClaim.h"
#include "platform/InstanceClaim.h"

#include "OtherProgram.h"
#include "UnwritableFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace {

// Another process holds the claim through one name; the test finds it
// through either name, and another claim finds it held; once it ends, the
// claim is free.  (A process forked from the holder would share its open
// file, and so its lock: the holder is the child.)
TEST(FileClaim, TheHolderIsFoundThroughEveryNameOfTheFile)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a file made read-only" : "a file the user may write");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString prefs = dir.filePath(QStringLiteral("Abacor.prefs"));
        const QString other = dir.filePath(QStringLiteral("Other.prefs"));
        {
            QFile file(prefs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::link(QFile::encodeName(prefs).constData(), QFile::encodeName(other).constData()), 0);
        std::optional<UnwritableFile> unwritable;
        if (readOnly) {
            unwritable.emplace(prefs);
            if (!unwritable->refusesWrites())
                GTEST_SKIP() << "this file system lets root write to any file";
        }
        EXPECT_EQ(FileClaim::holderOf(other).process, 0);

        FileClaim claim;
        auto holder = holdingProgram([&] { return claim.take(prefs) == FileClaim::Hold::Held; });
        ASSERT_TRUE(holder->started()) << holder->said().toStdString();
        for (const QString& path : {prefs, other}) {
            SCOPED_TRACE(path.toStdString());
            const ClaimHolder::FileHolder found = FileClaim::holderOf(path);
            EXPECT_EQ(found.process, qint64(holder->process()));
            EXPECT_EQ(found.path, InstanceClaim::canonicalPath(prefs));
        }
        {
            FileClaim start;
            EXPECT_EQ(start.take(other), FileClaim::Hold::Another);
            EXPECT_EQ(start.holder().process, qint64(holder->process()));
        }

        holder.reset();
        EXPECT_EQ(FileClaim::holderOf(other).process, 0);
        FileClaim start;
        EXPECT_EQ(start.take(other), FileClaim::Hold::Held);
    }
}

// While another program holds the claim, SQLite writes the file and the
// start-up check does not take the claim for a program that uses the file:
// it judges a damaged file damaged, where a file in use stays as it is.
TEST(FileClaim, TheClaimMeetsNeitherSQLiteNorTheStartUpCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Abacor.prefs"));
    {
        Database db;
        ASSERT_TRUE(db.open(path, true) && db.exec(QStringLiteral("CREATE TABLE Prefs (Name TEXT, Value TEXT)")))
            << db.lastError().toStdString();
    }
    FileClaim claim;
    const auto holder = holdingProgram([&] { return claim.take(path) == FileClaim::Hold::Held; });
    ASSERT_TRUE(holder->started()) << holder->said().toStdString();

    {
        Database db;
        EXPECT_TRUE(db.open(path, false) &&
                    db.exec(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO Prefs VALUES ('a', 'b'); COMMIT;")))
            << db.lastError().toStdString();
    }
    // The table's page spoilt from its header on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4096));
    ASSERT_EQ(file.write(QByteArray(100, '\x55')), 100);
    file.close();
    Database check;
    EXPECT_FALSE(check.open(path, false) && check.quickCheck());
    EXPECT_TRUE(holder->stop()) << holder->said().toStdString();
}

}   // namespace
