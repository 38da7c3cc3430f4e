/*
 * Starts the real program for the single-instance tests and checks which process holds the claim
 * on the settings file. programEnvironment and programEnvironmentWithData build the environment
 * the program runs in, and startOf pairs it with the binary of this build.
 * expectOneRunsOfStartsTogether launches several such starts at once in each round. It then uses
 * answeringProcess, which asks the listening socket for the process id of its other end, to check
 * that the one survivor is the one that answers.
 */
#include "ProgramStarts.h"

#include "TestEnv.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

#include <sys/socket.h>

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the started program open its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QProcessEnvironment programEnvironmentWithData(const QString& dataHome)
{
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}

ProgramStart startOf(const QProcessEnvironment& environment, const QStringList& arguments)
{
    return ProgramStart{QStringLiteral(ABACOR_PROGRAM), arguments, environment};
}

qint64 answeringProcess(const QString& database)
{
    const QStringList sockets = SingleInstance::socketsFor(database);
    if (sockets.isEmpty())
        return 0;
    QLocalSocket socket;
    // Only the last socket SingleInstance::socketsFor lists is asked; an empty list, or no
    // connection within 500 ms, gives 0.
    socket.connectToServer(sockets.constLast());
    if (!socket.waitForConnected(500))
        return 0;
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED is Linux's way to read the process id of the socket's other end; it is taken
    // before the request is sent.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    socket.write("show\n");
    socket.flush();
    // The pid counts only once the program has taken "show" and hung up within the patience; a
    // process that keeps the line open yields 0.
    return socket.waitForDisconnected(TestEnv::kPatienceMs) ? qint64(peer.pid) : 0;
}

void expectOneRunsOfStartsTogether(const QString& database, const std::vector<ProgramStart>& starts, int rounds)
{
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const ProgramStart& start : starts) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessEnvironment(start.environment);
            processes.back()->setProgram(start.program);
            processes.back()->setArguments(start.arguments);
        }
        // Every process is set up before any of them starts, so the starts come as close together
        // as this loop allows.
        for (const auto& process : processes)
            process->start();
        const auto running = [&] {
            return std::count_if(processes.begin(), processes.end(),
                                 [](const auto& process) { return process->state() != QProcess::NotRunning; });
        };
        const QDeadlineTimer deadline(TestEnv::kPatienceMs);
        // Polls with the event loop running until at most one process is left or the patience runs
        // out.
        while (running() > 1 && !deadline.hasExpired())
            QTest::qWait(20);

        // Only processes that have quit are checked: each must have ended normally with code 0,
        // and its error output is shown if not.
        for (const auto& process : processes) {
            if (process->state() != QProcess::NotRunning)
                continue;
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        // The one left is the one that answers, once its window is up: it
        // holds the claim, so it stays the only one.
        qint64 answering = 0;
        // The lambda stores the pid, so after qWaitFor returns, answering holds the process that
        // answered.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return (answering = answeringProcess(database)) != 0; }, TestEnv::kPatienceMs));
        ASSERT_EQ(running(), 1);
        for (const auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                EXPECT_EQ(process->processId(), answering);
            }
        }

        // Every process is killed, finished or not, so none is left running for the next round.
        for (const auto& process : processes) {
            process->kill();
            process->waitForFinished(TestEnv::kPatienceMs);
        }
    }
}
