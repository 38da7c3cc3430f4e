#pragma once

// Starting Abacor while it already runs with the same settings file raises
// the running main window instead of starting a second program, whatever
// names the two starts reach the file by and whatever their environments.
//
// The claim is a lock (flock) on "<key>.lock" in the user's runtime folder
// (RuntimeFolder), which no other account may enter, for each of two keys:
// the name's (its folder's device and inode and a hash of its name), then
// the file's (its device and inode), so that every name of one file (hard
// links, symbolic links) meets the same claim, and starts through one name
// take their turns even while the first of them makes the file.  The system
// lets go of the locks when the process ends, however it ends; of starts
// made in the same instant, exactly one gets them.  The holder writes its
// process id in each lock file.  Lock files are never removed.
//
// The rendezvous: the holder listens on "<key>.sock" beside the lock file,
// for each key it holds (the first start of all holds the name's and, once
// it has made the file, the file's too).  A later start that finds a lock
// held sends "show" there and waits for "shown".
//
// No claim is made where there is no runtime folder (its name is another
// account's) or the lock file is not a plain file of the user's own: the
// start runs on its own and whyAlone() says why.  Nor where neither the
// settings file nor its folder exists: the start runs, to say so.

#include "platform/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The instance that uses the settings file `prefsPath` (the file SQLite
    // opens, Database::fileOpenedFor; it need not exist yet), with its
    // claims in `folder`.
    explicit SingleInstance(const QString& prefsPath, const RuntimeFolder& folder = RuntimeFolder());
    // Stops listening, then lets go of the claims.
    ~SingleInstance() override;

    enum class Claim {
        Run,           // this start holds the claim (or no claim can be made)
        Shown,         // another instance holds it and was asked to show itself
        Unreachable,   // another process holds it and does not answer
    };
    // How long a start waits for an instance that holds the claim but does
    // not answer yet: one that started in the same instant and is about to
    // listen, or one that is quitting and about to let go.
    static constexpr int kPatienceMs = 5000;

    // Takes the claim on the settings file as it is now (called again once
    // the file is made, or made anew, it takes the new key as well, and
    // listens there too once listen() was called), or asks the instance that
    // holds it to show itself.  One that is not listening yet is asked again,
    // and one that hangs up (it is quitting) is waited for, for at most
    // `patienceMs`.  An instance that took the request but is busy past then
    // shows itself once it can: Shown.
    Claim claim(int patienceMs = kPatienceMs);
    // Starts answering later starts on the socket of every key held (the
    // claim taken now if need be).  `onShow` runs when a later start asks.
    // False when this instance holds no claim or cannot listen.
    bool listen(std::function<void()> onShow);
    // Stops answering: a later start then waits for the claim to be let go.
    // The claims stay until this instance is destroyed.
    void stopListening();

    // Why this start runs with no claim (the runtime folder or a lock file
    // cannot be used); empty otherwise.
    const QString& whyAlone() const { return mWhyAlone; }
    // The process that holds the claim, as its lock file says, once claim()
    // said Unreachable; 0 when it is not known.
    qint64 holderProcess() const { return mHolderProcess; }

    // The keys of the settings file at `prefsPath` as it is now: the name's,
    // "<device>-<inode>-<hash of the name>" of its folder, then, where the
    // file exists, the file's, "<device>-<inode>" (hexadecimal, following
    // links).  None where its folder does not exist.
    static QStringList keysFor(const QString& prefsPath);
    // The lock files and the sockets of the claim on `prefsPath` as it is
    // now, in `folder`, one for each key (the name's first); none where no
    // claim can be made.  Whoever holds the file answers on the last.
    static QStringList lockFilesFor(const QString& prefsPath, const RuntimeFolder& folder = RuntimeFolder());
    static QStringList socketsFor(const QString& prefsPath, const RuntimeFolder& folder = RuntimeFolder());

private:
    struct Held {
        QString key;
        int lock = -1;
        QLocalServer* server = nullptr;
    };
    enum class Take { Taken, Held, None };
    // Takes the lock of `key` without waiting (Taken at once for a key held).
    Take take(const QString& key);
    // Takes the locks of the keys of the settings file as it is now, the
    // name's first.  Held names in `held` the key another process holds, and
    // what this try took is let go of.
    Take takeKeys(QString& held);
    // What the holder of `key` did when asked to show itself: said it has,
    // or took the request and is busy past `deadline`; or could not be asked
    // (not listening yet) or hung up without a word (it is quitting).
    enum class Answer { Shown, HungUp };
    Answer askHolder(const QString& key, const QDeadlineTimer& deadline) const;
    // Listens on the socket of `held`; true once it does.
    bool listenOn(Held& held);
    // Answers the connections `server` gets from now on.
    void answerOn(QLocalServer* server);
    QString pathOf(const QString& key, const char* ending) const;

    QString mPrefsPath;
    QString mFolder;
    QString mWhyAlone;
    std::vector<Held> mHeld;
    bool mAnswering = false;
    std::function<void()> mOnShow;
    qint64 mHolderProcess = 0;
};
