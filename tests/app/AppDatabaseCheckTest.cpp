// The check of a settings file with a log beside it reads the two where
// they lie and writes nothing anywhere: not beside the file and not in the
// temporary folder, whatever that folder's state, so a check killed midway
// leaves nothing behind.  A log it cannot read is named in the notice.

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "PrefsFileKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A session that wrote a setting and crashed: its log lies beside the
// file, not folded in.
void crashAfterAWrite()
{
    ASSERT_TRUE(writeThenKill([](App& app) {
        app.SetPrefs(QStringLiteral("Setting7"), QStringLiteral("after the crash"));
        return true;
    }));
    ASSERT_GT(QFileInfo(App::defaultDatabasePath() + QStringLiteral("-wal")).size(), 0);
}

// Runs `work` in a child process and gives what it returns (empty when all
// went well) or how the child ended.  With a `fileSizeLimit` the child can
// write no file past that size (FileSizeLimit).
QString underLimit(rlim_t fileSizeLimit, const std::function<QString()>& work)
{
    const ChildOutcome out = inChild([&]() -> QString {
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit > 0 && !limit.emplace(fileSizeLimit).isSet())
            ::_exit(3);
        return work();
    });
    if (out.status == -1)
        return QStringLiteral("no child");
    if (!out.endedWell)
        return QStringLiteral("the child ended with status %1: ").arg(out.status) + out.said;
    return out.said;
}

// Everything in a folder, by name; "(none)" when it is not there.
QStringList entries(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return {QStringLiteral("(none)")};
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST_F(PrefsFile, ALogOfItsOwnIsReadAndFoldedInWhateverTheTemporaryFolder)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<QString(const QString& home)> make;   // the folder TMPDIR names
        rlim_t fileSizeLimit;
    } cases[] = {
        {"a temporary folder that is not there", [](const QString& home) { return home + QStringLiteral("/gone"); }, 0},
        {"a file in place of the temporary folder",
         [](const QString& home) {
             writeAll(home + QStringLiteral("/file"), "not a folder");
             return home + QStringLiteral("/file");
         },
         0},
        {"a temporary folder that cannot be written",
         [](const QString& home) {
             QDir().mkpath(home + QStringLiteral("/read-only"));
             QFile::setPermissions(home + QStringLiteral("/read-only"), QFile::ReadOwner | QFile::ExeOwner);
             return home + QStringLiteral("/read-only");
         },
         0},
        // The file is some 200 KB: what is written of it in place stays
        // below the limit, a copy of it does not.
        {"a temporary folder smaller than the settings file",
         [](const QString& home) {
             QDir().mkpath(home + QStringLiteral("/small"));
             return home + QStringLiteral("/small");
         },
         64 * 1024},
    };
    for (const auto& c : cases) {
        if (root && QLatin1String(c.what).contains(QLatin1String("cannot be written")))
            continue;   // a folder's permissions do not stop root
        SetUp();
        makeFileWithProfiles(3000);
        crashAfterAWrite();
        ASSERT_GT(QFileInfo(path()).size(), qint64(2 * c.fileSizeLimit)) << c.what;
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString temporary = c.make(home.path());
        const QStringList temporaryBefore = entries(temporary);

        const QString outcome = underLimit(c.fileSizeLimit, [&]() -> QString {
            qputenv("TMPDIR", QFile::encodeName(temporary));
            App& app = App::instance();
            if (!app.Event_Open({"abacor"}))
                return QStringLiteral("no start: ") + dialogs->messageBoxes.join('|');
            if (!dialogs->messageBoxes.isEmpty())
                return QStringLiteral("a notice: ") + dialogs->messageBoxes.join('|');
            const QString setting = app.GetPrefs(QStringLiteral("Setting7"), QString());
            if (setting != QLatin1String("after the crash") || loanCount(app.DB) != 3000)
                return QStringLiteral("read without the log: %1, %2 profiles").arg(setting).arg(loanCount(app.DB));
            app.DB.close();
            // The log is folded into the file.
            const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
            if (files != QStringList{QStringLiteral("Abacor.prefs")})
                return QStringLiteral("beside the file: ") + files.join(' ');
            Database alone;
            if (!alone.openFileAlone(path()))
                return alone.lastError();
            Statement stored = alone.prepare(QStringLiteral("SELECT Value FROM Prefs WHERE Key = 'SETTING7'"));
            return stored.next() && stored.text(0) == QLatin1String("after the crash")
                     ? QString()
                     : QStringLiteral("the file alone lacks the log's setting");
        });
        EXPECT_EQ(outcome, QString()) << c.what << ": " << outcome.toStdString();
        EXPECT_EQ(entries(temporary), temporaryBefore) << c.what << ": " << entries(temporary).join(' ').toStdString();
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TearDown();
    }
}

TEST_F(PrefsFile, AReadKilledMidwayLeavesNothingBehind)
{
    makeFile();
    crashAfterAWrite();
    // A log without its index, as a copy of the two or a crash of the
    // system leaves it: the index is made anew to read the log.
    ASSERT_TRUE(QFile::remove(path() + QStringLiteral("-shm")));
    const auto before = folderContents(folder());
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());

    ASSERT_TRUE(killedAfter([&] {
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        // Killed with the file and its log open.
        auto* reader = new Database;
        return reader->openReadOnly(path()) && reader->quickCheck() &&
               loanNames(*reader) == QStringList{QStringLiteral("Car")};
    }));
    EXPECT_EQ(entries(temporary.path()), QStringList()) << entries(temporary.path()).join(' ').toStdString();
    EXPECT_EQ(folderContents(folder()), before);
}

TEST_F(PrefsFile, AFileOrLogThatCannotBeReadIsNamedInTheNotice)
{
    const struct {
        const char* what;
        const char* suffix;   // of the file spoilt
        std::function<void(const QString& file)> spoil;
        const char* reason;
        bool evenForRoot;
    } cases[] = {
        {"a log that may not be read", "-wal",
         [](const QString& file) { ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner)); }, "Permission denied",
         false},
        {"a folder where the log should be", "-wal",
         [](const QString& file) {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QDir().mkpath(file));
             writeAll(file + QStringLiteral("/note"), "in the way");
         },
         "Is a directory", true},
        {"a settings file without a log that may not be read", "",
         [](const QString& file) {
             ASSERT_TRUE(QFile::remove(file + QStringLiteral("-wal")) && QFile::remove(file + QStringLiteral("-shm")));
             ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
         },
         "Permission denied", false},
    };
    for (const auto& c : cases) {
        if (::geteuid() == 0 && !c.evenForRoot)
            continue;   // root reads any file
        SetUp();
        makeFile();
        crashAfterAWrite();
        const QString spoilt = path() + QLatin1String(c.suffix);
        c.spoil(spoilt);
        const auto before = folderContents(folder());

        EXPECT_FALSE(App::instance().Event_Open({"abacor"})) << c.what;
        EXPECT_EQ(dialogs->messageBoxes,
                  QStringList{QStringLiteral("Abacor Database could not be opened. Error: %1 cannot be read: %2")
                                  .arg(QDir::toNativeSeparators(spoilt), QLatin1String(c.reason))})
            << c.what << ": " << dialogs->messageBoxes.join('|').toStdString();
        EXPECT_EQ(folderContents(folder()), before) << c.what;
        if (QFileInfo(spoilt).isFile())
            QFile::setPermissions(spoilt, QFile::ReadOwner | QFile::WriteOwner);
        TearDown();
    }
}

}   // namespace
