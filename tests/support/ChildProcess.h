#pragma once

// Work done in a forked child process, for what must not touch the test's
// own process: a write under a file-size limit, a second account's moves, a
// process killed midway.  The child writes what its work returns to a pipe
// and ends; the test reads the pipe to its end, then waits for the child.
//
//   const ChildOutcome out = inChild([&] { return SafeFile::write(...) ? "written" : error; });
//   EXPECT_TRUE(out.endedWell) << out.status;

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildOutcome {
    bool endedWell = false;   // the child ran its work to the end and said all of it
    int status = -1;          // as waitpid gives it; -1 when no child could be started
    QString said;             // what the work returned, or as much of it as came
};

// Runs `work` in a child process; `work` may also end the child itself
// (::_exit with a status of its own, or by a signal).
inline ChildOutcome inChild(const std::function<QString()>& work)
{
    ChildOutcome out;
    int channel[2];
    if (::pipe(channel) != 0)
        return out;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray said = work().toUtf8();
        const bool told = ::write(channel[1], said.constData(), size_t(said.size())) == ssize_t(said.size());
        ::_exit(told ? 0 : 2);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; child > 0 && (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(channel[0]);
    out.said = QString::fromUtf8(said);
    if (child < 0 || ::waitpid(child, &out.status, 0) != child)
        return out;
    out.endedWell = WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0;
    return out;
}
