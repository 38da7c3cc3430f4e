#pragma once

// Starting Abacor while it already runs with the same preferences file
// raises the running main window instead of starting a second program.
//
// The claim: the instance that runs holds the claim on its preferences file
// for as long as it lives (InstanceClaim: a lock on a lock file beside the
// file that no other account can open).  Of starts made in the same
// instant, exactly one gets it.  It is found wherever the file is, whatever
// the environment says (XDG_RUNTIME_DIR or none, as after su or from cron).
//
// The rendezvous: the instance that holds the claim listens on a local
// socket in Linux's abstract namespace, which needs no folder and vanishes
// with the process.  Its name is a fresh random token, which the holder
// leaves in the lock file once it listens: only this user can read it, so
// another account cannot take the name first.  Each side checks that the
// other runs as the same user.  A later start finds the file claimed, reads
// the token, sends "show" on the socket and quits; a start with another file
// (another HOME, a portable copy) runs on its own.
//
// Where the lock file cannot be used (a read-only folder that has none) the
// claim is a lock on the folder and the socket's name is made from the user,
// the folder's identity and the file's name: one calculator per file all the
// same, but another account that can reach the folder can take that lock or
// that name first and keep the calculator from starting.

#include "platform/InstanceClaim.h"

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
    // claim again) for at most `patienceMs`.  Where no claim can be made
    // (the file cannot be reached, a folder that cannot be opened), a start
    // runs unless an instance answers.
    Claim claim(int patienceMs = kPatienceMs);
    // True when an instance of this user answered and was asked to show
    // itself.
    bool askRunningInstanceToShow();
    // Starts listening, when this instance holds the claim (taken now if
    // need be) or no claim can be made: on a new token's name when the
    // claim is held on the lock file, else on the shared name.  `onShow`
    // runs when a later start asks.  False when another process holds the
    // claim or no name could be taken.
    bool listen(std::function<void()> onShow);
    // Stops answering: a later start then waits for the claim to be let go.
    void stopListening();

    // The socket's name in the abstract namespace that a start with the
    // preferences file `prefsPath` asks now: the token's in its lock file,
    // else the shared one.
    static QString socketFor(const QString& prefsPath);
    // The shared name for `prefsPath`, where no token is left: made from
    // the user, the identity of the nearest folder on the path that exists
    // and the rest of the path, all of which anybody may learn.
    static QString sharedSocketFor(const QString& prefsPath);

private:
    QString mPrefsPath;
    InstanceClaim mClaim;
    QLocalServer* mServer = nullptr;
    std::function<void()> mOnShow;
};
