// A settings file that cannot be reached: a link into a folder that is
// missing (a drive not there, a sync folder not made yet), a link loop, a
// data folder that is a link leading nowhere.  The start says why, in the
// system's words, and makes nothing: no folder, no file, nothing beside a
// link.

#include "FolderListing.h"
#include "PrefsFileKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

// Every path in an expected notice goes through this, since the program names paths with the
// platform's own separators.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Cases whose link leads into a folder that does not exist expect this prefix; a link loop, which
// cannot even be opened, expects kOpen instead.
const QString kCreate = QStringLiteral("Abacor could not create database. Error: ");
const QString kOpen = QStringLiteral("Abacor Database could not be opened. Error: ");

// Each case builds one broken link and starts the program. The start must fail with exactly the
// expected notice, leave no database open, and change nothing in the home tree or in the temporary
// tree.
TEST_F(PrefsFile, ASettingsFileThatCannotBeReachedIsToldAndNothingIsMade)
{
    // The temporary folder stands apart from the home tree; its drive entry is never made, so
    // every link into it dangles.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString drive = elsewhere.filePath(QStringLiteral("drive"));
    // Two levels up from the settings folder: for a settings folder D/A/B this is D, the parent of
    // the data subfolder that the last case turns into a link.
    const QString data = QFileInfo(QFileInfo(folder()).path()).path();
    const QString program = elsewhere.filePath(QStringLiteral("program"));
    // The program folder must exist for the portable case, which puts its link there.
    ASSERT_TRUE(QDir().mkpath(program));
    // A failed assertion inside this lambda returns from the lambda only; the failure is still
    // recorded for the test.
    const auto link = [](const QString& target, const QString& name) {
        ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
    };
    const struct {
        const char* what;
        QStringList commandLine;
        std::function<void()> make;
        QString notice;
    } cases[] = {
        {"a link into a drive that is not there",
         {"abacor"},
         [&] { link(drive + QStringLiteral("/Abacor/x.prefs"), path()); },
         kCreate + QStringLiteral("the settings file %1 leads to %2, in the folder %3, which cannot be reached: No "
                                  "such file or directory. Nothing has been made there.")
                       .arg(native(path()), native(drive + QStringLiteral("/Abacor/x.prefs")),
                            native(drive + QStringLiteral("/Abacor")))},
        {"a relative link into a folder not made yet",
         {"abacor"},
         [&] { link(QStringLiteral("sync/x.prefs"), path()); },
         kCreate + QStringLiteral("the settings file %1 leads to %2, in the folder %3, which cannot be reached: No "
                                  "such file or directory. Nothing has been made there.")
                       .arg(native(path()), native(folder() + QStringLiteral("/sync/x.prefs")),
                            native(folder() + QStringLiteral("/sync")))},
        {"the portable file a link into a drive that is not there",
         {"abacor", "/P"},
         [&] { link(drive + QStringLiteral("/x.prefs"), program + QStringLiteral("/Abacor.prefs")); },
         kCreate + QStringLiteral("the settings file %1 leads to %2, in the folder %3, which cannot be reached: No "
                                  "such file or directory. Nothing has been made there.")
                       .arg(native(program + QStringLiteral("/Abacor.prefs")),
                            native(drive + QStringLiteral("/x.prefs")), native(drive))},
        {"a link loop",
         {"abacor"},
         [&] { link(QStringLiteral("Abacor.prefs"), path()); },
         kOpen + QStringLiteral("the settings file %1 cannot be reached: Too many levels of symbolic links")
                     .arg(native(path()))},
        {"a loop of two links",
         {"abacor"},
         [&] {
             // The two links name each other, so resolving the settings path never ends and the
             // system answers with too many levels of links.
             link(QStringLiteral("other.prefs"), path());
             link(QStringLiteral("Abacor.prefs"), folder() + QStringLiteral("/other.prefs"));
         },
         kOpen + QStringLiteral("the settings file %1 cannot be reached: Too many levels of symbolic links")
                     .arg(native(path()))},
        {"a data folder that is a link into a drive that is not there",
         {"abacor"},
         [&] {
             // QFile::link does not replace an existing entry, so the real subfolder has to be
             // removed first.
             QDir(data + QStringLiteral("/Veldrane")).removeRecursively();
             link(drive + QStringLiteral("/Veldrane"), data + QStringLiteral("/Veldrane"));
         },
         kCreate + QStringLiteral("the folder %1 cannot be made: it is a link to %2, which cannot be reached: No "
                                  "such file or directory")
                       .arg(native(data + QStringLiteral("/Veldrane")), native(drive + QStringLiteral("/Veldrane")))},
    };
    // Set for every case so that the portable one finds its file there; cleared after the loop so
    // later tests see the default.
    App::setProgramFolderForTesting(program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is reset by hand for each case, since the whole table runs inside one test.
        SetUp();
        c.make();
        // A snapshot of both trees; equality after the start shows that nothing was made, either
        // at the link's target or beside the link.
        const std::string before = everythingBelow(TestEnv::homeDir()) + "\n" + everythingBelow(elsewhere.path());

        EXPECT_FALSE(App::instance().Event_Open(c.commandLine));
        // Joining every notice means that a second notice also fails the comparison.
        EXPECT_EQ(dialogs->messageBoxes.join('|').toStdString(), c.notice.toStdString());
        EXPECT_FALSE(App::instance().DB.isOpen());
        EXPECT_EQ(everythingBelow(TestEnv::homeDir()) + "\n" + everythingBelow(elsewhere.path()), before);

        // As it was for the next case.
        QFile::remove(data + QStringLiteral("/Veldrane"));
        // Both links lie outside the settings folder. Removing a link removes the link and not its
        // target, and a path a case never made simply fails to remove.
        QFile::remove(program + QStringLiteral("/Abacor.prefs"));
        TearDown();
    }
    App::setProgramFolderForTesting(QString());
}

}   // namespace
