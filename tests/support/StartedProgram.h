#pragma once

// A program started as a child process for the tests and benchmarks of
// start-up: how long its first window took to come up, and the resident
// memory and shared libraries it had mapped by then.
//
// When is the window up?  Abacor answers a later start's "show" on its
// single-instance socket (in the user's runtime folder) from its event
// loop, which runs only once the main window has been shown (or a start-up
// notice is up): the probe asks until it answers.  The bare window of the
// benchmarks writes "shown" to its output once its event loop runs.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class StartedProgram {
public:
    // The test's own environment with no display and every folder of the
    // program's (data, settings, cache, runtime) under `home`, as a user
    // of its own has them.
    static QProcessEnvironment environmentInHome(const QString& home);

    // `childSetup`, when given, runs in the child before the program is
    // loaded (a limit or a signal's disposition that the program starts with).
    StartedProgram(const QString& program, const QProcessEnvironment& environment,
                   const std::function<void()>& childSetup = {});
    // Ends the program (it is killed: nothing of it is kept) and waits for it.
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Waits at most `timeoutMs` for the window: the answer on the socket of
    // the program that uses the preferences file `prefsPath` (its name is
    // looked up anew for each try: the program chooses it as it starts),
    // or with an empty `prefsPath` the line "shown".  False, with why(),
    // when the program ended or took longer.
    bool waitForWindow(const QString& prefsPath, int timeoutMs);
    // From the start to the window, once waitForWindow() said yes.
    double msToWindow() const { return mMsToWindow; }
    QString why() const { return mWhy; }

    // Ends the program as the destructor does, and says how it ended: "ended
    // by signal 9" when it still ran until then (SIGKILL), else by the signal
    // or with the exit code it had ended with by itself.
    QString end();

    // As the program stands now: its resident memory, and the files of the
    // shared libraries it has mapped (from /proc/<pid>/maps).
    double residentMegabytes() const;
    QStringList mappedLibraries() const;
    // Waits at most `timeoutMs` for a library whose file name starts with
    // `name` to be mapped; its file, or an empty text.
    QString waitForLibrary(const QString& name, int timeoutMs) const;

    // Those of `libraries` that make HTTP or TLS connections: libcurl, the
    // TLS libraries, what libcurl brings along for other protocols, and
    // Abacor's own HTTP module.
    static QStringList httpLibraries(const QStringList& libraries);

private:
    QProcess mProcess;
    QElapsedTimer mClock;
    double mMsToWindow = 0;
    QString mWhy;
};
