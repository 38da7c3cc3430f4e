// Writing a whole file: what lands on the disk, and what a refused write or
// a writer killed half-way leaves behind (nothing new, an old file
// untouched, the system's reason).

#include "platform/SafeFile.h"

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A writer killed in the middle of its write leaves nothing beside the
// target, and an old file exactly as it was.  The kill is the kernel's: a
// child writes 1.5 MB under a 64 KB file-size limit with SIGXFSZ left to its
// default, as a program that does not ignore it would.
TEST_F(SafeFileTest, AWriterKilledHalfWayLeavesNothingBehind)
{
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new file");
        const QString target = path("tape.txt");
        QFile::remove(target);
        if (replacing)
            put(target, kOld);
        const QByteArray bytes(1'500'000, 'x');
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64 * 1024;
            if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
            ::_exit(SafeFile::write(target, bytes, nullptr) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        EXPECT_EQ(names().join(QLatin1Char(' ')), replacing ? QStringLiteral("tape.txt") : QString());
        if (replacing) {
            EXPECT_EQ(contents(target), kOld);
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

// What this user may not write is refused with the reason, and nothing new
// is left: another's file in a folder anyone may write to, and a folder
// another's.  Run as root, the writer is a second account (nobody), which
// root's privileges do not follow.
TEST_F(SafeFileTest, AFileOrFolderThisUserMayNotWriteIsRefused)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("open")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    put(path("open/theirs.txt"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path("open/theirs.txt")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("open")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);

    const ChildOutcome writer = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        QString said;
        for (const char* name : {"open/theirs.txt", "locked/new.txt"}) {
            QString error;
            said += (SafeFile::write(path(name), "mine\n", &error) ? QStringLiteral("written") : error) + '\n';
        }
        return said;
    });
    ASSERT_TRUE(writer.endedWell) << "writer status " << writer.status;

    const QString denied = qt_error_string(EACCES);
    EXPECT_EQ(writer.said, denied + QLatin1Char('\n') + denied + QLatin1Char('\n'));
    EXPECT_EQ(contents(path("open/theirs.txt")), kOld);
    EXPECT_EQ(QDir(path("open")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("theirs.txt")});
    EXPECT_TRUE(QDir(path("locked")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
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

// A new file written a piece at a time takes a name no file has, and only
// once whole: a name taken by the time it is opened (a file, a folder, a
// link that leads nowhere), or taken before its commit, is never replaced,
// and a writer dropped before its commit leaves nothing.  The permissions
// given are the new file's.
TEST_F(SafeFileTest, ANewFileTakesOnlyAFreeNameAndOnlyWhenWhole)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    put(path("taken"), kOld);
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    const QStringList before = names();
    for (const char* name : {"taken", "folder", "dangling"}) {
        SafeFile::Writer out(path(name), SafeFile::Writer::Target::New);
        EXPECT_FALSE(out.write("new\n", 4)) << name;
        EXPECT_FALSE(out.commit()) << name;
        EXPECT_EQ(out.errorString(), qt_error_string(EEXIST)) << name;
    }
    {
        SafeFile::Writer dropped(path("dropped"), SafeFile::Writer::Target::New);
        EXPECT_TRUE(dropped.write(QByteArray(100'000, 'd')));
    }
    {
        SafeFile::Writer late(path("late"), SafeFile::Writer::Target::New);
        EXPECT_TRUE(late.write("mine\n", 5));
        put(path("late"), kOld);
        EXPECT_FALSE(late.commit());
        EXPECT_EQ(late.errorString(), qt_error_string(EEXIST));
        EXPECT_EQ(contents(path("late")), kOld);
        ASSERT_TRUE(QFile::remove(path("late")));
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(contents(path("taken")), kOld);

    SafeFile::Writer out(path("pieces"), SafeFile::Writer::Target::New, 0600);
    for (const char piece : {'a', 'b', 'c'})
        ASSERT_TRUE(out.write(QByteArray(300'000, piece))) << out.errorString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("pieces"))) << "not before the commit";
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(contents(path("pieces")), QByteArray(300'000, 'a') + QByteArray(300'000, 'b') + QByteArray(300'000, 'c'));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("pieces")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}   // namespace
