#pragma once

// Starting Abacor while it already runs with the same preferences file
// raises the running main window instead of starting a second program.
//
// The instance that runs holds a lock on a file named for the canonical path
// of its preferences file, for as long as it lives (the system lets go of it
// when the process ends, however it ends): of starts made in the same
// instant, exactly one gets it.  It then listens on a local socket of the
// same name; a later start with the same file finds the lock taken, sends
// "show" on the socket and quits, while a start with another file (another
// HOME, a portable copy) runs on its own.  The lock and the socket lie where
// only this user can make them: in XDG_RUNTIME_DIR when that folder is the
// user's alone, else in the folder of the preferences file.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `socket` is the full path of the socket (see socketFor); the lock is
    // the file of that name with ".lock" added.
    explicit SingleInstance(const QString& socket, QObject* parent = nullptr);
    // Lets go of the lock.
    ~SingleInstance() override;

    // Whether this start is to run: true when it took the lock; false when
    // another instance holds it, which was then asked to show itself (asked
    // again until it listens, for at most `patienceMs`: a start made in the
    // same instant may not listen yet; should it quit meanwhile, this start
    // takes the lock and runs).  Where no lock can be made (a folder nobody
    // may write to), a start runs unless an instance answers on the socket.
    bool claimOrShowRunning(int patienceMs = 10000);
    // True when another instance answered and was asked to show itself.
    bool askRunningInstanceToShow();
    // Starts listening; `onShow` runs when a later start asks.  A socket
    // left by an instance that died is taken over; one that answers is
    // never removed (false).
    bool listen(std::function<void()> onShow);

    // The socket of the instance that uses the preferences file `prefsPath`
    // (which need not exist yet).
    static QString socketFor(const QString& prefsPath);
    // The path of `path` with every link and "." or ".." resolved, as far
    // as the path exists; the rest is appended as written.
    static QString canonicalPath(const QString& path);
    // XDG_RUNTIME_DIR when it is a folder this user owns and nobody else may
    // write to, else an empty text.
    static QString privateRuntimeFolder();

private:
    // Takes the lock without waiting: Taken, Held (by another), or None
    // (no lock can be made there).
    enum class Lock { Taken, Held, None };
    Lock lock();
    // True when an instance answers on the socket.
    bool answers() const;

    QString mSocket;
    int mLock = -1;   // the open lock file, while held
    QLocalServer* mServer = nullptr;
    std::function<void()> mOnShow;
};
