// The real program started under a file-size limit (ulimit -f) that one of
// its own writes goes past, as it would be from a shell: the write fails
// like any other, with "File too large", and the program says so and goes
// on, instead of being ended by the kernel (SIGXFSZ) with no word.

#include "TestEnv.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// Starts the program with its settings under `home`, no file of it allowed
// past `limitBytes`, and SIGXFSZ at its default (this test program ignores
// it, as every program that makes an AbacorApplication does, and a child
// would keep that).
void startLimited(QProcess& program, const QString& home, rlim_t limitBytes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([limitBytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limitBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
}

QString howItEnded(const QProcess& program)
{
    if (program.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("ended by signal %1").arg(program.exitCode());
    return QStringLiteral("quit with %1").arg(program.exitCode());
}

// A first start under a limit of 4 KB: creating the settings file goes past
// it.  The program says that the file could not be made, in a notice that
// waits for its OK, and so is still there to answer a later start.
TEST(ProgramFileSizeLimit, AFirstStartWhoseSettingsFileGoesPastTheLimitSaysSoAndGoesOn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    startLimited(program, home.path(), 4096);

    SingleInstance later(home.filePath(QStringLiteral(".local/share/Veldrane/Abacor/Abacor.prefs")));
    const bool answered =
        QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning || later.askRunningInstanceToShow(); },
                        TestEnv::kPatienceMs);
    ASSERT_EQ(program.state(), QProcess::Running)
        << howItEnded(program).toStdString() << " " << program.readAllStandardError().toStdString();
    EXPECT_TRUE(answered);

    program.kill();
    program.waitForFinished(TestEnv::kPatienceMs);
}

}   // namespace
