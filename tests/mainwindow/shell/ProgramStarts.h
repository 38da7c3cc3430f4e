#pragma once

// Starts of the real program for the tests of its claim on the settings
// file: the environment it runs in, which process answers a later start,
// and starts made in the same instant.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

// A start of the program: which binary (a copy of the program runs from
// another folder, for portable mode), its arguments and its environment.
struct ProgramStart {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// The test's own environment, with no display.
QProcessEnvironment programEnvironment();
// That environment with the settings under `dataHome` (XDG_DATA_HOME), as
// another home has them.
QProcessEnvironment programEnvironmentWithData(const QString& dataHome);
// The program of this build started in `environment`, with `arguments`.
ProgramStart startOf(const QProcessEnvironment& environment, const QStringList& arguments = {});

// The process that answers a later start with `database` on the socket of
// the file's key (that of its folder and name before it is made): it takes the request and hangs up, as the program
// does from its event loop once its window or a start-up notice is up.  0 while none does.
qint64 answeringProcess(const QString& database);

// Makes `starts` in the same instant, `rounds` times: each round exactly one
// runs, the others quit with 0, and the one that runs is the one that
// answers a later start with `database`.  Each round ends with the one
// that runs killed.
void expectOneRunsOfStartsTogether(const QString& database, const std::vector<ProgramStart>& starts, int rounds);
