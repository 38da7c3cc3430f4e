// The settings file reached through symbolic links: SQLite reads the file
// at their end and the log beside that file, so that is where the check
// looks and where what it keeps aside goes.

#include "PrefsFileKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// How path() leads to the settings file: `target` (below folder()) and the
// links that `make` puts on the way.
struct Route {
    const char* what;
    QString target;
    std::function<void()> make;
};

QString inFolder(const QString& name)
{
    return QFileInfo(App::defaultDatabasePath()).absolutePath() + QLatin1Char('/') + name;
}

void link(const QString& target, const QString& name) { ASSERT_TRUE(QFile::link(target, name)) << name.toStdString(); }

std::vector<Route> routes()
{
    const QString path = App::defaultDatabasePath();
    return {
        {"no link", path, [] {}},
        {"a link", inFolder(QStringLiteral("real/real.prefs")),
         [path] { link(inFolder(QStringLiteral("real/real.prefs")), path); }},
        {"a relative link", inFolder(QStringLiteral("real/real.prefs")),
         [path] { link(QStringLiteral("real/real.prefs"), path); }},
        {"a chain of links, the last one relative", inFolder(QStringLiteral("real/real.prefs")),
         [path] {
             QDir().mkpath(inFolder(QStringLiteral("links")));
             link(QStringLiteral("../real/real.prefs"), inFolder(QStringLiteral("links/second")));
             link(inFolder(QStringLiteral("links/second")), path);
         }},
        {"a link through a linked folder and \"..\"", inFolder(QStringLiteral("deep/real/real.prefs")),
         [path] {
             QDir().mkpath(inFolder(QStringLiteral("deep/inner")));
             link(QStringLiteral("deep/inner"), inFolder(QStringLiteral("shortcut")));
             link(QStringLiteral("shortcut/../real/real.prefs"), path);
         }},
    };
}

// Moves the settings file at path() to the route's target and makes the
// route's links.
void reroute(const Route& route)
{
    const QString path = App::defaultDatabasePath();
    if (route.target == path)
        return;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(route.target).absolutePath()));
    ASSERT_TRUE(QFile::rename(path, route.target));
    route.make();
    ASSERT_EQ(QFileInfo(path).canonicalFilePath(), route.target) << route.what;
}

// What lies beside path() but the settings file or the link to it.
QStringList besidePath()
{
    const QFileInfo path(App::defaultDatabasePath());
    QStringList names = QDir(path.absolutePath())
                            .entryList({path.fileName() + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden);
    names.removeOne(path.fileName());
    return names;
}

TEST_F(PrefsFile, AnotherDatabasesLogBesideALinksTargetIsKeptAsideAsWithoutALink)
{
    QString withoutLink;   // the notice of the first route, with no link
    for (const Route& route : routes()) {
        SetUp();
        makeFileWithProfiles(300);
        reroute(route);
        putForeignLog(route.target, QString::fromLatin1(kSmallForeignDatabase), false);
        const QString targetFolder = QFileInfo(route.target).absolutePath();
        const auto before = folderContents(targetFolder);
        const QString kept = route.target + QStringLiteral(".damaged-20260203-040506");

        App& app = App::instance();
        ASSERT_TRUE(app.Event_Open({"abacor"})) << route.what;
        ASSERT_EQ(dialogs->messageBoxes.size(), 1)
            << route.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        const QString notice = dialogs->messageBoxes[0];
        if (withoutLink.isEmpty())
            withoutLink = notice;
        // The same notice, naming the file at the end of the links.
        EXPECT_EQ(notice, QString(withoutLink).replace(path(), route.target)) << route.what;
        EXPECT_TRUE(notice.contains(kept + QStringLiteral("-wal"))) << notice.toStdString();

        // The profiles and settings of the file, and nothing of the log.
        EXPECT_TRUE(app.savesSettings());
        EXPECT_EQ(loanCount(app.DB), 300) << route.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("Setting7"), QString()), QStringLiteral("value 7")) << route.what;
        app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
        app.DB.close();

        // Kept beside the file, byte for byte; the links as they were and
        // nothing beside them.
        auto after = folderContents(targetFolder);
        EXPECT_GT(after.take(QFileInfo(route.target).fileName()).size(), 0);
        EXPECT_EQ(after, (QMap<QString, QByteArray>{
                             {QFileInfo(kept).fileName(), before.value(QFileInfo(route.target).fileName())},
                             {QFileInfo(kept).fileName() + QStringLiteral("-wal"),
                              before.value(QFileInfo(route.target).fileName() + QStringLiteral("-wal"))}}))
            << route.what;
        EXPECT_EQ(QFileInfo(path()).canonicalFilePath(), route.target) << route.what;
        if (route.target != path()) {
            EXPECT_EQ(besidePath(), QStringList()) << route.what;
        }

        // The next start finds the file as the session left it.
        dialogs->messageBoxes.clear();
        ASSERT_TRUE(app.Event_Open({"abacor"}));
        EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(loanCount(app.DB), 300) << route.what;
        EXPECT_EQ(app.GetPrefs(QStringLiteral("ShowTape"), QString()), QStringLiteral("False")) << route.what;
        EXPECT_EQ(app.DB.path(), route.target);
        TearDown();
    }
}

TEST_F(PrefsFile, ADamagedFileAtALinksEndIsMovedAsideBesideItAndTheLinkStays)
{
    const Route route = routes().at(2);
    ASSERT_EQ(QLatin1String(route.what), QLatin1String("a relative link"));
    makeFile();
    reroute(route);
    const QByteArray damaged = readAll(route.target).left(5000);
    writeAll(route.target, damaged);
    const QString moved = route.target + QStringLiteral(".damaged-20260203-040506");

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    EXPECT_TRUE(
        dialogs->messageBoxes[0].startsWith(QStringLiteral("The settings file %1 was damaged").arg(route.target)))
        << dialogs->messageBoxes[0].toStdString();
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(moved)) << dialogs->messageBoxes[0].toStdString();
    EXPECT_EQ(readAll(moved), damaged);
    // A new file where the link leads.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(path()).canonicalFilePath(), route.target);
    EXPECT_EQ(app.GetPrefs(QStringLiteral("Version"), QString()), App::ShortVersion());
    EXPECT_EQ(besidePath(), QStringList());
}

TEST_F(PrefsFile, AFirstStartThroughALinkThatLeadsNowhereYetMakesTheFileItLeadsTo)
{
    const QString target = inFolder(QStringLiteral("real/real.prefs"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    link(QStringLiteral("real/real.prefs"), path());

    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty()) << dialogs->messageBoxes.join('|').toStdString();
    app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("False"));
    app.DB.close();
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(besidePath(), QStringList());
    Database file;
    ASSERT_TRUE(file.openFileAlone(target));
    Statement stored = file.prepare(QStringLiteral("SELECT Value FROM Prefs WHERE Key = 'SHOWTAPE'"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.text(0), QStringLiteral("False"));
}

}   // namespace
