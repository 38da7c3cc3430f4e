#pragma once

// Starting Abacor while it already runs with the same preferences file
// raises the running main window instead of starting a second program,
// whatever names the two starts reach the file by.
//
// The claim on the name: the instance that runs holds the claim on the name
// of its preferences file for as long as it lives (InstanceClaim: a lock on
// a lock file beside the file that no other account can open).  Of starts
// made in the same instant, exactly one gets it.  It is found wherever the
// file is, whatever the environment says (XDG_RUNTIME_DIR or none, as after
// su or from cron).
//
// The claim on the file: one file may have several names (hard links: the
// portable file a link of the default one, two homes whose files are one,
// a copy of the folder made of hard links), each with its own lock file
// and, for SQLite, its own log.  So the instance that runs also holds a
// lock on the file itself (FileClaim), from the start (for a file it makes,
// from once it has made it) until the process ends: a write lock where
// this user may write the file, which one instance at a time holds, so
// that of starts made in the same instant through any names exactly one
// runs.  A start whose file exists takes it too, or finds it held by an
// instance of this user's (the system's table of locks and the open files
// of this user's processes tell which, and by what name it reached the
// file); the start asks that one to show itself where a start through its
// name asks, and waits, within its patience, for it to say it has (one
// that is not listening yet is asked again; one that is quitting hangs up,
// and the start waits for it to end).  The claim has no name that another
// account could take first, and a lock that another account holds on the
// file is never waited for: a read lock there (an account that may read
// the file) makes the claim a read lock, as it is on a file this user may
// only read; a later start still finds the running one, but two starts
// made in the same instant through two names may then both run.
//
// The rendezvous: the instance that holds the claim on the name listens on
// a local socket in the abstract namespace too, named by a fresh random
// token, which the holder leaves in the lock file once it listens: only
// this user can read it, so another account cannot take the name first.
// Each side checks that the other runs as the same user.  A later start
// finds the name claimed, reads the token, sends "show" on the socket and
// quits; a start with another file (another HOME, a portable copy) runs on
// its own.  A name in the abstract namespace is seen within one network
// namespace only.
//
// Where the lock file cannot be used (a read-only folder that has none) the
// claim on the name is a lock on the folder and the socket's name is made
// from the user, the folder's identity and the file's name: one calculator
// per file all the same, but another account that can reach the folder can
// take that lock or that name first and keep the calculator from starting.

#include "platform/FileClaim.h"
#include "platform/InstanceClaim.h"

#include <QDeadlineTimer>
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

    // Takes the claim on the name and on the file, or asks the instance
    // that holds one of them to show itself.  While a claim is held and
    // nobody answers, asks again (and tries the claim again) for at most
    // `patienceMs`.  Where no claim on the name can be made (the file
    // cannot be reached, a folder that cannot be opened), a start runs
    // unless an instance answers.  Anything other than Run lets go of what
    // this start took.
    Claim claim(int patienceMs = kPatienceMs);
    // Once the preferences file is open (made, or made anew, since claim()):
    // the claim on the file now at the path, in place of the one taken
    // before.  Run when this instance holds it (or none can be held: no file
    // there, a file system without locks, a write lock of another
    // account's); Shown when another instance of this user's holds it and
    // was asked to show itself; Unreachable when that one does not answer
    // (it is quitting) within `patienceMs`.
    Claim claimFile(int patienceMs = kPatienceMs);
    // True when an instance of this user answered on the name's socket and
    // was asked to show itself.
    bool askRunningInstanceToShow();
    // Starts answering later starts, when this instance holds the claim on
    // the name (taken now if need be, with the claim on the file) or no
    // claim can be made: on a new token's name when the claim is held on
    // the lock file, else on the shared name.  `onShow` runs when a later
    // start asks.  False when another process holds the claim or no name
    // could be taken.
    bool listen(std::function<void()> onShow);
    // Stops answering: a later start then waits for the claim to be let go.
    // The claim on the file stays until this instance is destroyed.
    void stopListening();

    // The socket's name in the abstract namespace that a start with the
    // preferences file `prefsPath` asks now: the token's in its lock file,
    // else the shared one.
    static QString socketFor(const QString& prefsPath);
    // The socket's name on which `holder`, the instance that holds the
    // claim on a file, answers: the token's in the lock file it holds open
    // (the lock file of the name by which it reached the file), else the
    // shared one of that name.  Empty for no holder.
    static QString socketOf(const ClaimHolder::FileHolder& holder);
    // The shared name for `prefsPath`, where no token is left: made from
    // the user, the identity of the nearest folder on the path that exists
    // and the rest of the path, all of which anybody may learn.
    static QString sharedSocketFor(const QString& prefsPath);

private:
    // Who holds the claim on the file.
    enum class FileHolder {
        NoFile,    // there is no file at the path, or none that can be locked
        This,      // this instance
        Another,   // another instance of this user's (mFileClaim.holder())
        Foreign,   // a write lock of another account's keeps every claim out
    };
    // Who holds the claim on the file: this instance takes it where nobody
    // does.
    FileHolder holdFile();
    // What the instance that holds the claim on the file did when asked to
    // show itself: said it has, or has the request still (it is busy); or
    // could not be asked (not listening yet) or hung up without a word (it
    // is quitting).
    enum class Answer { Shown, HungUp };
    Answer askFileHolderToShow(const QDeadlineTimer& deadline);
    // Answers the connections `server` gets from now on.
    void answerOn(QLocalServer* server);

    QString mPrefsPath;
    FileClaim mFileClaim;   // let go of last
    InstanceClaim mClaim;
    QLocalServer* mServer = nullptr;   // the token's or the shared name
    bool mAnswering = false;
    std::function<void()> mOnShow;
};
