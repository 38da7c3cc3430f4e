// The real program started on the settings file a session left: until the
// user changes something, it writes nothing to the file, not even a log of
// the values the windows store as they open.

#include "StartedProgram.h"
#include "TestEnv.h"
#include "app/App.h"
#include "platform/Database.h"
#include "platform/SqliteLog.h"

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

// The frames of the log beside `path` that SQLite would read.
int framesBeside(const QString& path)
{
    if (!QFileInfo::exists(path + QStringLiteral("-wal")))
        return 0;
    const auto wal = SqliteLog::readWal(path + QStringLiteral("-wal"));
    return wal ? wal->frames : -1;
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
    // off, every value its windows store stored, its log folded in.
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
        // Ended (killed) as it ran: its log folded in as a quit would.
        ASSERT_TRUE(app.openDatabase(settings, false));
        app.DB.close();
        ASSERT_EQ(framesBeside(settings), 0);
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
        EXPECT_EQ(framesBeside(settings), 0) << "the start wrote to the log";
        EXPECT_EQ(stateOf(settings), before) << "the start wrote to the file";
        later.end();
        QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

}   // namespace
