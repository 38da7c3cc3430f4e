// The folder of the claims on the settings file: found from the user's id
// alone, under a runtime root and a temporary root that the tests make in
// a temporary folder of their own ("run/<uid>" and "tmp" stand for
// /run/user/<uid> and /tmp).

#include "platform/RuntimeFolder.h"
#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RuntimeFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(tmp()));
    }

    QString run() const { return dir.filePath(QStringLiteral("run")); }
    QString tmp() const { return dir.filePath(QStringLiteral("tmp")); }
    QString runtime() const { return run() + QLatin1Char('/') + QString::number(::geteuid()); }
    QString inTmp() const { return tmp() + QStringLiteral("/abacor-") + QString::number(::geteuid()); }
    RuntimeFolder found() const { return RuntimeFolder(::geteuid(), run(), tmp()); }

    // Makes `path` a folder with `mode`.
    static void folder(const QString& path, mode_t mode)
    {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    static mode_t modeOf(const QString& path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
    }

    QTemporaryDir dir;
};

// Which folder is used, as the two roots stand: the runtime folder's own
// where the system made one for the user, otherwise one of the user's in
// the temporary folder; each made where it is missing, closed to others
// where it was open, and refused where it is a link or a file.
TEST_F(RuntimeFolderTest, TheFolderIsTheUsersOwnAndNoLink)
{
    const struct {
        const char* what;
        std::function<void(const RuntimeFolderTest&)> make;
        QString (RuntimeFolderTest::*expected)() const;   // null: none is used
        const char* inside;                               // below that, or nothing
    } cases[] = {
        {"no runtime folder", [](const RuntimeFolderTest&) {}, &RuntimeFolderTest::inTmp, ""},
        {"the runtime folder the system made", [](const RuntimeFolderTest& t) { folder(t.runtime(), 0700); },
         &RuntimeFolderTest::runtime, "/abacor"},
        {"a runtime folder others may enter", [](const RuntimeFolderTest& t) { folder(t.runtime(), 0755); },
         &RuntimeFolderTest::inTmp, ""},
        {"a runtime folder that is a link",
         [](const RuntimeFolderTest& t) {
             folder(t.dir.filePath(QStringLiteral("elsewhere")), 0700);
             folder(t.run(), 0755);
             ASSERT_TRUE(QFile::link(t.dir.filePath(QStringLiteral("elsewhere")), t.runtime()));
         },
         &RuntimeFolderTest::inTmp, ""},
        {"its folder made open before",
         [](const RuntimeFolderTest& t) {
             folder(t.runtime(), 0700);
             folder(t.runtime() + QStringLiteral("/abacor"), 0755);
         },
         &RuntimeFolderTest::runtime, "/abacor"},
        {"the temporary one made open before", [](const RuntimeFolderTest& t) { folder(t.inTmp(), 0777); },
         &RuntimeFolderTest::inTmp, ""},
        {"the temporary one a link to a folder of the user's",
         [](const RuntimeFolderTest& t) {
             folder(t.dir.filePath(QStringLiteral("elsewhere")), 0700);
             ASSERT_TRUE(QFile::link(t.dir.filePath(QStringLiteral("elsewhere")), t.inTmp()));
         },
         nullptr, ""},
        {"the temporary one a file",
         [](const RuntimeFolderTest& t) {
             QFile file(t.inTmp());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(run()).removeRecursively();
        QDir(tmp()).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("elsewhere")));
        QDir(dir.filePath(QStringLiteral("elsewhere"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp()));
        ASSERT_NO_FATAL_FAILURE(c.make(*this));

        const RuntimeFolder runtimeFolder = found();
        if (!c.expected) {
            EXPECT_EQ(runtimeFolder.path(), QString());
            EXPECT_TRUE(runtimeFolder.refusal().startsWith(inTmp() + QLatin1Char(' ')))
                << runtimeFolder.refusal().toStdString();
            continue;
        }
        const QString expected = (this->*c.expected)() + QLatin1String(c.inside);
        EXPECT_EQ(runtimeFolder.path(), expected);
        EXPECT_EQ(runtimeFolder.refusal(), QString());
        EXPECT_EQ(modeOf(expected), mode_t(S_IFDIR | 0700));
        EXPECT_EQ(found().path(), expected) << "a second start finds another folder";
    }
}

// The environment plays no part: starts whose XDG_RUNTIME_DIR, TMPDIR and
// HOME differ, or that have none, find the same folder.
TEST_F(RuntimeFolderTest, EveryEnvironmentFindsTheSameFolder)
{
    const QByteArray names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"};
    QList<QByteArray> saved;
    for (const QByteArray& name : names)
        saved << qgetenv(name.constData());
    const QString first = RuntimeFolder().path();
    ASSERT_FALSE(first.isEmpty()) << RuntimeFolder().refusal().toStdString();
    for (const bool set : {true, false}) {
        for (const QByteArray& name : names) {
            if (set)
                qputenv(name.constData(), QFile::encodeName(dir.filePath(QString::fromLatin1(name))));
            else
                qunsetenv(name.constData());
        }
        EXPECT_EQ(RuntimeFolder().path(), first);
    }
    for (int i = 0; i < 3; ++i)
        qputenv(names[i].constData(), saved[i]);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"tmp"});
}

// Another account takes the name in the temporary folder first (a folder of
// its own, a link to one of the user's folders, a file): no folder is used,
// the refusal names it, and the other account's name is left as it was.
// Made first by the user, the folder keeps the other account out of it.
TEST_F(RuntimeFolderTest, ANameAnotherAccountTookIsRefused)
{
    if (!OtherAccount::canStart())
        GTEST_SKIP() << "only root can run a process as another account";
    folder(tmp(), 01777);
    const ReachableByOthers reachable(dir.path(), dir.path());
    const QString usersOwn = dir.filePath(QStringLiteral("own"));
    folder(usersOwn, 0700);
    const struct {
        const char* what;
        OtherAccount::Squat squat;
        mode_t type;
    } squats[] = {
        {"a folder of its own", OtherAccount::Squat::Folder, S_IFDIR},
        {"a link to a folder of the user's", OtherAccount::Squat::Link, S_IFLNK},
        {"a file", OtherAccount::Squat::File, S_IFREG},
    };
    for (const auto& s : squats) {
        SCOPED_TRACE(s.what);
        QFile::remove(inTmp());
        QDir(inTmp()).removeRecursively();
        OtherAccount::Moves moves;
        moves.nameToTake = inTmp();
        moves.squatAs = s.squat;
        moves.linkTarget = usersOwn;
        const OtherAccount other(moves);
        ASSERT_TRUE(other.started());
        if (!other.got().nameTaken)
            GTEST_SKIP() << OtherAccount::whyFolderIsOutOfReach(tmp()).toStdString();

        const RuntimeFolder runtimeFolder = found();
        EXPECT_EQ(runtimeFolder.path(), QString());
        EXPECT_TRUE(runtimeFolder.refusal().startsWith(inTmp() + QLatin1Char(' ')))
            << runtimeFolder.refusal().toStdString();
        struct stat left {};
        ASSERT_EQ(::lstat(QFile::encodeName(inTmp()).constData(), &left), 0);
        EXPECT_EQ(left.st_mode & S_IFMT, s.type);
        EXPECT_EQ(left.st_uid, OtherAccount::kUid);
        if (s.squat == OtherAccount::Squat::Folder) {
            EXPECT_EQ(left.st_mode & 07777, mode_t(0777));
        }
        EXPECT_EQ(modeOf(usersOwn), mode_t(S_IFDIR | 0700));
    }

    QFile::remove(inTmp());
    QDir(inTmp()).removeRecursively();
    const QString made = found().path();
    ASSERT_EQ(made, inTmp());
    OtherAccount::Moves moves;
    moves.nameToTake = made;
    moves.pathsToReach = {made, made + QStringLiteral("/0-0.lock"), made + QStringLiteral("/0-0.sock")};
    const OtherAccount other(moves);
    ASSERT_TRUE(other.started());
    EXPECT_FALSE(other.got().nameTaken);
    EXPECT_EQ(other.got().pathsReached, 0);
    EXPECT_EQ(found().path(), made);
}

}   // namespace
