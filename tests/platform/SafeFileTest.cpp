// Writing a whole file: what lands on the disk, and what a refused write
// leaves behind (nothing new, an old file untouched, the system's reason).

#include "platform/SafeFile.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>

namespace {

const QByteArray kOld = "Tape Report 12/14/26 10:00 AM\n1 +\n2 +\n3 *\n= 3\nsub-total\n";

class SafeFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray contents(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void put(const QString& file, const QByteArray& bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QStringList names() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }
    QTemporaryDir dir;
};

// Small writes too: those are the ones a buffered writer held back until
// its commit, where the refusal went unseen and an empty file took the
// old one's place.
TEST_F(SafeFileTest, AWriteTheSystemRefusesSaysWhyAndLeavesTheOldFileByteForByte)
{
    const struct {
        qsizetype size;
        bool replacing;
    } rows[] = {{100, false}, {100, true}, {5000, false}, {5000, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.size << " bytes, " << (r.replacing ? "replacing" : "new file"));
        const QString target = path("tape.txt");
        QFile::remove(target);
        if (r.replacing)
            put(target, kOld);
        QString error;
        bool written = true;
        {
            const FileSizeLimit limit(64);
            ASSERT_TRUE(limit.isSet());
            written = SafeFile::write(target, QByteArray(r.size, 'x'), &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, qt_error_string(EFBIG));
        EXPECT_EQ(error, QStringLiteral("File too large"));
        if (r.replacing) {
            EXPECT_EQ(contents(target), kOld);
            EXPECT_EQ(names(), QStringList{QStringLiteral("tape.txt")});
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_TRUE(names().isEmpty()) << names().join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(SafeFileTest, ReplacesTheFileKeepingItsPermissionsAndFollowingALink)
{
    const QString target = path("loans.csv");
    QString error;
    ASSERT_TRUE(SafeFile::write(target, "first\n", &error)) << error.toStdString();
    EXPECT_EQ(contents(target), QByteArray("first\n"));

    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(SafeFile::write(target, QByteArray(100'000, 'y'), &error)) << error.toStdString();
    EXPECT_EQ(contents(target), QByteArray(100'000, 'y'));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a link: the file it names is replaced, the link stays.
    ASSERT_TRUE(QFile::link(target, path("link.csv")));
    ASSERT_TRUE(SafeFile::write(path("link.csv"), QByteArray(), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path("link.csv")).isSymLink());
    EXPECT_EQ(contents(target), QByteArray());
    EXPECT_EQ(names(), QStringList({QStringLiteral("link.csv"), QStringLiteral("loans.csv")}));
}

TEST_F(SafeFileTest, APathNoFileCanBeMadeAtSaysWhy)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    put(path("folder/inside"), kOld);
    const struct {
        const char* name;
        QString reason;
    } rows[] = {
        {"folder", qt_error_string(EISDIR)},
        {"missing/tape.txt", qt_error_string(ENOENT)},
        {"folder/inside/tape.txt", qt_error_string(ENOTDIR)},
    };
    for (const auto& r : rows) {
        QString error;
        EXPECT_FALSE(SafeFile::write(path(r.name), "x", &error)) << r.name;
        EXPECT_EQ(error, r.reason) << r.name;
    }
    EXPECT_EQ(contents(path("folder/inside")), kOld);
    EXPECT_EQ(names(), QStringList{QStringLiteral("folder")});
    EXPECT_EQ(QDir(path("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("inside")});
}

}   // namespace
