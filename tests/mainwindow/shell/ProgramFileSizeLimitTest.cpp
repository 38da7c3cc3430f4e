// The real program started under a file-size limit (ulimit -f) that one of
// its own writes goes past, as it would be from a shell: the write fails
// like any other, and the program says so and goes on, instead of being
// ended by the kernel (SIGXFSZ) with no word.

#include "StartedProgram.h"
#include "TestEnv.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

namespace {

// A first start under a limit of 4 KB: creating the settings file goes past
// it.  The program says that the file could not be made, in a notice that
// answers a later start from its event loop; it still runs when the test
// ends it.  (The kernel would have ended it at the write, which closes its
// socket too: the answer alone does not tell the two apart, how it ended
// does.)
TEST(ProgramFileSizeLimit, AFirstStartWhoseSettingsFileGoesPastTheLimitSaysSoAndGoesOn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral(".local/share/Veldrane/Abacor"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QProcessEnvironment environment = StartedProgram::environmentInHome(home.path());

    // SIGXFSZ at its default, as from a shell, whatever this test program
    // does with it.
    StartedProgram program(QStringLiteral(ABACOR_PROGRAM), environment, [] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_TRUE(program.waitForWindow(folder + QStringLiteral("/Abacor.prefs"), TestEnv::kPatienceMs))
        << program.why().toStdString();
    EXPECT_EQ(program.end(), QStringLiteral("ended by signal %1").arg(SIGKILL));
}

}   // namespace
