/*
 * Starts the program as a separate process and watches it from outside. waitForWindow decides that
 * the window is up either from a "shown" line on standard output or from a "show" request over the
 * program's single-instance socket, and records the time since the constructor started the
 * process. Resident memory and mapped libraries are read from the child's /proc files while it
 * runs. end kills the program if it is still running and describes how it ended; the destructor
 * calls it.
 */
#include "StartedProgram.h"

#include "platform/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSet>
#include <QThread>

namespace {

// An empty result (the process gone, the file unreadable) leaves callers with no lines to parse.
QByteArray procFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}   // namespace

QProcessEnvironment StartedProgram::environmentInHome(const QString& home)
{
    // The test's own environment is the starting point, so every other variable passes through;
    // only the platform and the home folders are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return environment;
}

StartedProgram::StartedProgram(const QString& program, const QProcessEnvironment& environment,
                               const std::function<void()>& childSetup)
{
    mProcess.setProcessEnvironment(environment);
    mProcess.setProgram(program);
    // Qt runs the modifier in the child after the fork and before the program is executed.
    if (childSetup)
        mProcess.setChildProcessModifier(childSetup);
    // The clock starts just before the process does, so the time to the window includes start-up.
    mClock.start();
    mProcess.start();
}

StartedProgram::~StartedProgram() { end(); }

QString StartedProgram::end()
{
    // A program that has already quit is not killed, so its own exit code is reported.
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }
    if (mProcess.state() != QProcess::NotRunning)
        return QStringLiteral("still running");
    // kill() sends SIGKILL, so a program ended by this call reports a crash exit and reads as
    // "ended by signal".
    return mProcess.exitStatus() == QProcess::CrashExit ? QStringLiteral("ended by signal %1").arg(mProcess.exitCode())
                                                        : QStringLiteral("quit with %1").arg(mProcess.exitCode());
}

bool StartedProgram::waitForWindow(const QString& prefsPath, int timeoutMs)
{
    if (!mProcess.waitForStarted(timeoutMs)) {
        mWhy = QStringLiteral("the program did not start: ") + mProcess.errorString();
        return false;
    }
    // This is checked on every pass, so a program that dies is reported with its standard error
    // instead of waiting out the timeout.
    const auto ended = [this] {
        if (mProcess.state() != QProcess::NotRunning)
            return false;
        mWhy = QStringLiteral("the program ended before its window came up: ") +
               QString::fromLocal8Bit(mProcess.readAllStandardError()).trimmed();
        return true;
    };
    // The timeout is counted from construction, not from this call, because mClock started then.
    while (mClock.elapsed() < timeoutMs) {
        if (ended())
            return false;
        if (prefsPath.isEmpty()) {
            // Without a preferences path, the program is expected to print "shown"; each pass
            // waits up to 20 ms for output.
            if (mProcess.waitForReadyRead(20) && mProcess.readAllStandardOutput().contains("shown")) {
                mMsToWindow = double(mClock.nsecsElapsed()) / 1e6;
                return true;
            }
            continue;
        }
        QLocalSocket probe;
        const QStringList sockets = SingleInstance::socketsFor(prefsPath);
        // The last socket name is used; with no names, value() gives an empty name, the connection
        // fails and the loop tries again until the time runs out.
        probe.connectToServer(sockets.value(sockets.size() - 1));
        if (probe.waitForConnected(100)) {
            probe.write("show\n");
            probe.flush();
            // The program reads the request in its event loop and hangs up.
            if (probe.waitForDisconnected(int(timeoutMs - mClock.elapsed()))) {
                mMsToWindow = double(mClock.nsecsElapsed()) / 1e6;
                return true;
            }
        }
        QThread::msleep(1);
    }
    mWhy = QStringLiteral("no window within %1 ms").arg(timeoutMs);
    return false;
}

double StartedProgram::residentMegabytes() const
{
    for (const QByteArray& line : procFile(mProcess.processId(), "status").split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

QStringList StartedProgram::mappedLibraries() const
{
    QStringList files;
    QSet<QString> seen;
    for (const QByteArray& line : procFile(mProcess.processId(), "maps").split('\n')) {
        const qsizetype slash = line.indexOf('/');
        // Lines with no path, such as anonymous mappings, are skipped; the path starts at the
        // first slash.
        if (slash < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        const QString name = QFileInfo(file).fileName();
        // This matches both "libfoo.so" and versioned "libfoo.so.1.2". A library mapped in several
        // segments is listed once, in the order first seen.
        if ((name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."))) && !seen.contains(file)) {
            seen.insert(file);
            files << file;
        }
    }
    return files;
}

QString StartedProgram::waitForLibrary(const QString& name, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // The loop polls every 20 ms, matching on a file-name prefix, and do-while makes at least one
    // look even with a timeout of 0.
    do {
        for (const QString& file : mappedLibraries())
            if (QFileInfo(file).fileName().startsWith(name))
                return file;
        QThread::msleep(20);
    } while (clock.elapsed() < timeoutMs);
    return QString();
}

QStringList StartedProgram::httpLibraries(const QStringList& libraries)
{
    // A trailing dot in a prefix requires a dot right after it in the file name, so a name that
    // goes on with other characters there does not match.
    static const char* const kNames[] = {
        "abacor_http", "libcurl", "libgnutls", "libssl.", "libcrypto.", "libnghttp2", "libssh2",
        "libldap",     "liblber", "librtmp",   "libpsl",  "libnettle.", "libhogweed",
    };
    QStringList found;
    for (const QString& file : libraries) {
        const QString name = QFileInfo(file).fileName();
        for (const char* prefix : kNames)
            if (name.startsWith(QLatin1String(prefix)))
                found << file;
    }
    return found;
}
