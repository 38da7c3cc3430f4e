#pragma once

// Another account on the machine (nobody, 65534): a process forked from
// the test that runs as that account and does what it can to get in the
// way of the user's Abacor, then holds what it got until it is ended.  It
// never accepts a connection on the names it takes until asked which
// processes connected (connectedProcesses()).  Only root can start one;
// tests skip elsewhere, and where the account cannot reach the test's
// folder at all (got().folderOpened).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class OtherAccount {
public:
    static constexpr uid_t kUid = 65534;
    static bool canStart();

    // What it tries.
    struct Moves {
        QString folderToLock;        // flock on the folder
        QString fileToTake;          // opened, locked and read; what it holds is a name it takes too
        QStringList socketsToTake;   // names in the abstract namespace it listens on
        QString fileToLock;          // opened for reading: flock, and read locks on byteToLock
        qint64 byteToLock = 0;       // (the process's, fcntl F_SETLK, and an open file's, F_OFD_SETLK)
    };
    // What it got.
    struct Got {
        bool folderOpened = false;   // it could reach the folder at all
        bool folderLocked = false;
        bool fileOpened = false;
        int socketsTaken = 0;
        bool byteLocked = false;   // both read locks on byteToLock
    };

    // Starts the process and waits until it has made its moves.
    explicit OtherAccount(const Moves& moves);
    // Ends the process, and so lets go of everything it held.
    ~OtherAccount();
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    // Whether the process ran as the other account and reported.
    bool started() const { return mStarted; }
    Got got() const { return mGot; }
    // The processes that have connected to the names it holds since it took
    // them, as each connection's credentials name them: it accepts, now,
    // every connection that waits.
    QList<qint64> connectedProcesses() const;

    // The name in the abstract namespace made from this user and the
    // device and inode of the file at `path`, which anybody who may read
    // /proc/locks can make while the file is locked: the name Abacor once
    // listened on for the file itself.
    static QString socketNamedForFile(const QString& path);

    // Why the account cannot reach `folder`, for a test that must skip: the
    // first folder on the way that others may not enter (a TMPDIR of mode
    // 0700), named.
    static QString whyFolderIsOutOfReach(const QString& folder);

private:
    pid_t mChild = -1;
    int mAsk = -1;       // the test's end of the pipe that asks the process
    int mAnswers = -1;   // and of the one it answers on
    bool mStarted = false;
    Got mGot;
};

// Every folder from `top` down to `folder` made reachable by other accounts
// (mode 0755), as a home others may enter is; the modes they had come back
// on destruction.
class ReachableByOthers {
public:
    ReachableByOthers(const QString& top, const QString& folder);
    ~ReachableByOthers();
    ReachableByOthers(const ReachableByOthers&) = delete;
    ReachableByOthers& operator=(const ReachableByOthers&) = delete;

private:
    QList<QPair<QByteArray, unsigned>> mModes;
};
