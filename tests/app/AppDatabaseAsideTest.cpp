// A settings file with another database's log beside it is copied aside
// with that log: the copy stands under its kept name only once it is whole,
// a start ended at any point of it leaves nothing but what was there, one
// state of the file gives one copy however many starts it takes, and a copy
// the disk refuses says the system's reason.

#include "FileSizeLimit.h"
#include "PrefsFileKit.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kStamp = QStringLiteral(".damaged-20260203-040506");

// A settings file of some 4 MB, several of the pieces it is copied in, with
// the log of another database and the log's index beside it.
void makeFileWithForeignLog()
{
    makeFileWithProfiles(80000);
    putForeignLog(App::defaultDatabasePath(), QString::fromLatin1(kSmallForeignDatabase), true);
}

// Each file in the folder with its size and a digest of its bytes, a line
// each by name: what a failure shows.
std::string listing(const QString& folder)
{
    QStringList out;
    const auto contents = folderContents(folder);
    for (auto file = contents.begin(); file != contents.end(); ++file)
        out << QStringLiteral("%1 %2 %3")
                   .arg(file.key())
                   .arg(file.value().size())
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash(file.value(), QCryptographicHash::Sha256).toHex().left(12)));
    return out.join(QLatin1Char('\n')).toStdString();
}

// The names in the folder, a line each.
std::string names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).join(QLatin1Char('\n')).toStdString();
}

// A start in a child process that may write no file past `bytes`, with the
// signal for a write past it at its default, as a program that does not
// catch it: the kernel ends the child at that write.  How the child ended.
QString startEndedPast(rlim_t bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        ::_exit(App::instance().Event_Open({"abacor"}) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return QStringLiteral("no child");
    return WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                               : QStringLiteral("exit %1").arg(WEXITSTATUS(status));
}

// Starts ended by the kernel at many points of the copy leave the folder as
// it was: no copy cut short under a kept name, nothing else.  The start that
// then runs to its end keeps one copy, with the log and its index beside it.
TEST_F(PrefsFile, StartsEndedDuringTheCopyAsideLeaveNothingAndTheNextKeepsOneWholeCopy)
{
    makeFileWithForeignLog();
    // A file only its owner may read: so is its copy.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0600), 0);
    const std::string before = listing(folder());
    const qint64 size = QFileInfo(path()).size();
    ASSERT_GT(size, 3 << 20);

    for (const rlim_t limit : {rlim_t(4096), rlim_t(1 << 20), rlim_t(size / 2), rlim_t(3 << 20), rlim_t(size - 1)}) {
        SCOPED_TRACE("ended past " + std::to_string(limit) + " bytes");
        EXPECT_EQ(startEndedPast(limit), QStringLiteral("signal %1").arg(SIGXFSZ));
        EXPECT_EQ(listing(folder()), before);
    }

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    const QString kept = path() + kStamp;
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(kept + QStringLiteral(", with its log moved to ")))
        << dialogs->messageBoxes[0].toStdString();
    app.DB.close();
    // The copy, the log and its index, as they were.
    const QString file = QStringLiteral("Abacor.prefs");
    QStringList keptAside = QString::fromStdString(before).split(QLatin1Char('\n'));
    for (QString& line : keptAside)
        line = file + kStamp + line.mid(file.size());
    QStringList after = QString::fromStdString(listing(folder())).split(QLatin1Char('\n'));
    EXPECT_TRUE(after.takeFirst().startsWith(file + QLatin1Char(' ')));
    EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), keptAside.join(QLatin1Char('\n')).toStdString());
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, 0600u);
}

// A start ended after its copy was whole and before it moved the log leaves
// that copy under a kept name and the log still beside the file.  The next
// start moves the log beside that copy rather than make another, and only
// beside a copy of the file as it is, of its own and with nothing beside it.
TEST_F(PrefsFile, AWholeCopyLeftByAnEndedStartTakesTheLogInsteadOfASecondCopy)
{
    const QString earlier = QStringLiteral("Abacor.prefs.damaged-20260101-120000");
    const QString made = QStringLiteral("Abacor.prefs") + kStamp;
    const auto copy = [](const QString& from, const QString& to) { ASSERT_TRUE(QFile::copy(from, to)); };
    const struct {
        const char* what;
        std::function<void(const QString& file, const QString& left)> leave;
        QString keptAt;   // the copy the log goes beside
    } cases[] = {
        {"a whole copy", copy, earlier},
        {"a whole copy the same second, numbered",
         [&](const QString& file, const QString& left) { copy(file, left + QStringLiteral("-2")); },
         earlier + QStringLiteral("-2")},
        {"a copy cut short",
         [](const QString& file, const QString& left) { writeAll(left, readAll(file).left(1 << 20)); }, made},
        {"a copy of as many bytes, not the same",
         [](const QString& file, const QString& left) {
             QByteArray bytes = readAll(file);
             bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 1);
             writeAll(left, bytes);
         },
         made},
        {"a whole copy with a log of its own",
         [&](const QString& file, const QString& left) {
             copy(file, left);
             writeAll(left + QStringLiteral("-wal"), "a log of its own");
         },
         made},
        {"another name of the file itself",
         [](const QString& file, const QString& left) {
             ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(left).constData()), 0);
         },
         made},
        {"a link to a whole copy",
         [&](const QString& file, const QString& left) {
             copy(file, left + QStringLiteral(".real"));
             ASSERT_TRUE(QFile::link(left + QStringLiteral(".real"), left));
         },
         made},
        {"a whole copy under another name",
         [&](const QString& file, const QString& left) { copy(file, left + QStringLiteral(".bak")); }, made},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        makeFileWithForeignLog();
        const QByteArray file = readAll(path());
        c.leave(path(), folder() + QLatin1Char('/') + earlier);
        QStringList expected = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        expected.removeOne(QStringLiteral("Abacor.prefs-wal"));
        expected.removeOne(QStringLiteral("Abacor.prefs-shm"));
        expected << c.keptAt + QStringLiteral("-wal") << c.keptAt + QStringLiteral("-shm");
        if (c.keptAt == made)
            expected << made;
        expected.sort();
        const auto before = folderContents(folder());

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"}));
        ASSERT_EQ(dialogs->messageBoxes.size(), 1);
        EXPECT_TRUE(
            dialogs->messageBoxes[0].contains(folder() + QLatin1Char('/') + c.keptAt + QStringLiteral(", with")))
            << dialogs->messageBoxes[0].toStdString();
        app.DB.close();
        const auto after = folderContents(folder());
        EXPECT_EQ(names(folder()), expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(after.value(c.keptAt) == file);
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            EXPECT_TRUE(after.value(c.keptAt + suffix) == before.value(QStringLiteral("Abacor.prefs") + suffix))
                << suffix.toStdString();
        TearDown();
    }
}

// A copy the disk refuses (here past a file-size limit, which the program
// survives) says the system's reason; the file and the log stay as they
// were, nothing is left beside them, and the file is read without the log.
TEST_F(PrefsFile, ACopyAsideTheDiskRefusesSaysWhy)
{
    // Within the first piece of the copy, at its end, and within the next.
    for (const rlim_t limit : {rlim_t(64 << 10), rlim_t(1 << 20), rlim_t((1 << 20) + 1000)}) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        SetUp();
        makeFileWithForeignLog();
        const std::string before = listing(folder());
        App& app = App::instance();
        {
            const FileSizeLimit full(limit);
            ASSERT_TRUE(full.isSet());
            ASSERT_TRUE(app.Event_Open({"abacor"}));
        }
        ASSERT_EQ(dialogs->messageBoxes.size(), 1);
        EXPECT_TRUE(dialogs->messageBoxes[0].contains(QStringLiteral(" They could not be kept aside: %1 could not be "
                                                                     "copied to %2: %3.\n\n")
                                                          .arg(path(), path() + kStamp, qt_error_string(EFBIG))))
            << dialogs->messageBoxes[0].toStdString();
        EXPECT_EQ(loanCount(app.DB), 80000);
        app.DB.close();
        EXPECT_EQ(listing(folder()), before);
        TearDown();
    }
}

}   // namespace
