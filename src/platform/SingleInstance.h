#pragma once

// Starting Abacor while it already runs with the same preferences file
// raises the running main window instead of starting a second program.
//
// The claim: the instance that runs holds a lock (flock) on the folder that
// holds its preferences file, for as long as it lives; the system lets go
// of it when the process ends, however it ends.  Of starts made in the same
// instant, exactly one gets it.  The folder is reached wherever the file is,
// whatever the environment says (XDG_RUNTIME_DIR or none, as after su or
// from cron), nothing has to be written there (a read-only folder is locked
// all the same), and the lock stays when the file in it is moved aside and
// made anew.  SQLite never locks a folder, so the claim and SQLite's own
// locks on the file never meet.
//
// The rendezvous: the instance that holds the claim listens on a local
// socket in Linux's abstract namespace, which needs no folder and vanishes
// with the process.  Its name is made from the user and the identity of the
// folder (device and inode) and the file's name, so every start with the
// same file finds it, whatever its environment.  Each side checks that the
// other runs as the same user.  A later start finds the folder claimed,
// sends "show" on the socket and quits; a start with another file (another
// HOME, a portable copy) runs on its own.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The instance that uses the preferences file `prefsPath` (which need
    // not exist yet).
    explicit SingleInstance(const QString& prefsPath, QObject* parent = nullptr);
    // Stops listening, then lets go of the claim.
    ~SingleInstance() override;

    enum class Claim {
        Run,           // this start took the claim (or no claim can be made here)
        Shown,         // another instance holds it and was asked to show itself
        Unreachable,   // another process holds it and does not answer
    };
    // How long a start waits for an instance that holds the claim but does
    // not answer yet: one that started in the same instant and is about to
    // listen, or one that is quitting and about to let go.
    static constexpr int kPatienceMs = 5000;

    // Takes the claim, or asks the instance that holds it to show itself.
    // While the claim is held and nobody answers, asks again (and tries the
    // claim again) for at most `patienceMs`.  Where no claim can be made (a
    // folder that cannot be made or opened), a start runs unless an
    // instance answers.
    Claim claim(int patienceMs = kPatienceMs);
    // True when an instance of this user answered and was asked to show
    // itself.
    bool askRunningInstanceToShow();
    // Starts listening; `onShow` runs when a later start asks.  False when
    // the name is taken (an instance answers there, or a process of
    // another user holds it).
    bool listen(std::function<void()> onShow);
    // Stops answering: a later start then waits for the claim to be let go.
    void stopListening();

    // The socket's name in the abstract namespace for the preferences file
    // `prefsPath`; empty while its folder does not exist.
    static QString socketFor(const QString& prefsPath);
    // The path of `path` with every link and "." or ".." resolved, as far
    // as the path exists; the rest is appended as written.
    static QString canonicalPath(const QString& path);

private:
    // Takes the lock without waiting: Taken, Held (by another), or None
    // (no lock can be made there).
    enum class Lock { Taken, Held, None };
    Lock lock();

    QString mPrefsPath;
    int mLock = -1;   // the open folder, while its lock is held
    QLocalServer* mServer = nullptr;
    std::function<void()> mOnShow;
};
