// The real program started on the settings file a session left: until the
// user changes something, it writes nothing to the file nor beside it, not
// even the values the windows store as they open.

#include "StartedProgram.h"
#include "TestEnv.h"
#include "app/App.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

struct FileState {
    QByteArray digest;
    qint64 modified = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path)
{
    QFile file(path);
    struct stat status {};
    if (!file.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// What lies beside the settings file `path`: a journal, a log, an index.
QStringList besideFile(const QString& path)
{
    QStringList found;
    for (const QString& suffix : Database::companionSuffixes())
        if (QFileInfo::exists(path + suffix))
            found << suffix;
    return found;
}

class ProgramStartWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        settings = home.filePath(QStringLiteral(".local/share/Veldrane/Abacor/Abacor.prefs"));
        environment = StartedProgram::environmentInHome(home.path());
    }

    // The file as a first session of the program leaves it: update checks
    // off, every value its windows store stored.
    void makeSettingsFile()
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        App& app = App::instance();
        app.DB.close();
        ASSERT_TRUE(app.openDatabase(settings, false));
        ASSERT_TRUE(app.SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False")));
        app.DB.close();
        {
            StartedProgram first(QStringLiteral(ABACOR_PROGRAM), environment);
            ASSERT_TRUE(first.waitForWindow(settings, TestEnv::kPatienceMs)) << first.why().toStdString();
        }
        // Ended (killed) as it ran: every change it stored is in the file.
        ASSERT_EQ(besideFile(settings), QStringList());
    }

    QTemporaryDir home;
    QString settings;
    QProcessEnvironment environment;
};

TEST_F(ProgramStartWrites, ALaterStartWritesNothingUntilSomethingChanges)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> change;   // what the user did to the file since
    } cases[] = {
        {"the file as the program left it", [](const QString&) {}},
        {"the file made read-only by its user",
         [](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSettingsFile();
        c.change(settings);
        const FileState before = stateOf(settings);
        ASSERT_FALSE(before.digest.isEmpty());

        StartedProgram later(QStringLiteral(ABACOR_PROGRAM), environment);
        ASSERT_TRUE(later.waitForWindow(settings, TestEnv::kPatienceMs)) << later.why().toStdString();
        EXPECT_EQ(besideFile(settings), QStringList()) << "the start wrote beside the file";
        EXPECT_EQ(stateOf(settings), before) << "the start wrote to the file";
        later.end();
        QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

}   // namespace
