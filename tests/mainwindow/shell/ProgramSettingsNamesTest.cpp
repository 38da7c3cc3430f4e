// The real program and the names of its settings file.  A settings file
// that cannot be reached (a link into a folder that is missing, a link
// loop): the start makes nothing at all, and says why in a notice, which a
// later start brings to the front.

#include "ProgramStarts.h"
#include "StartedProgram.h"
#include "TestEnv.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The settings file of a data home (XDG_DATA_HOME).
QString settingsIn(const QString& dataHome) { return dataHome + QStringLiteral("/Veldrane/Abacor/Abacor.prefs"); }

// A start of the program that ends by itself: how it ended.
QString endOf(const ProgramStart& start)
{
    QProcess process;
    process.setProcessEnvironment(start.environment);
    process.start(start.program, start.arguments);
    if (!process.waitForFinished(TestEnv::kPatienceMs)) {
        process.kill();
        process.waitForFinished(TestEnv::kPatienceMs);
        return QStringLiteral("still running");
    }
    return QStringLiteral("quit with %1").arg(process.exitCode());
}

// Every name below `folder`, with a link's target.
std::string everything(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo name(it.next());
        names << name.filePath() + (name.isSymLink() ? QStringLiteral(" -> ") + name.symLinkTarget() : QString());
    }
    names.sort();
    return names.join(QLatin1Char('\n')).toStdString();
}

// The settings file is a link that cannot be followed to a file: into a
// drive that is not there, or round in a loop.  The start makes nothing,
// neither the folder nor a file nor a lock file, and waits on its notice,
// which answers a later start; that start quits with 0.
TEST(ProgramSettingsNames, ASettingsFileThatCannotBeReachedMakesNothing)
{
    const struct {
        const char* what;
        const char* target;   // of the settings file's link, below the temporary folder or as written
        bool below;
    } links[] = {
        {"a link into a drive that is not there", "drive/Abacor/x.prefs", true},
        {"a link loop", "Abacor.prefs", false},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        QTemporaryDir homes;
        ASSERT_TRUE(homes.isValid());
        const QString home = homes.filePath(QStringLiteral("home"));
        const QString settings = settingsIn(home);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        const QString target = l.below ? homes.filePath(QLatin1String(l.target)) : QLatin1String(l.target);
        ASSERT_TRUE(QFile::link(target, settings));
        const std::string before = everything(homes.path());

        const ProgramStart start = startOf(programEnvironmentWithData(home));
        StartedProgram program(start.program, start.environment);
        ASSERT_TRUE(program.waitForWindow(Database::fileOpenedFor(settings), TestEnv::kPatienceMs))
            << program.why().toStdString();
        EXPECT_EQ(everything(homes.path()), before);
        EXPECT_EQ(endOf(start), QStringLiteral("quit with 0"));
        EXPECT_EQ(program.end(), QStringLiteral("ended by signal 9"));
        EXPECT_EQ(everything(homes.path()), before);
    }
}

}   // namespace
