#pragma once

// Another account on the machine (nobody, 65534): a process forked from
// the test that runs as that account and does what it can to get in the
// way of the user's Abacor, then holds what it got until it is ended.  Only
// root can start one; tests skip elsewhere, and where the account cannot
// reach the test's folder at all (whyFolderIsOutOfReach).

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

    // A name the account takes before the user's programs do.
    enum class Squat {
        Folder,   // a folder of its own that anybody may write to
        Link,     // a symbolic link to `linkTarget`
        File,     // an empty file
    };
    // Bytes of a file: from `start`, `length` of them (0: to any end).
    struct Range {
        qint64 start = 0;
        qint64 length = 1;
    };
    // What it tries.
    struct Moves {
        QString fileToLock;          // opened for reading: flock, and read locks on each of rangesToLock
        QList<Range> rangesToLock;   // (the process's, fcntl F_SETLK, and an open file's, F_OFD_SETLK)
        QStringList pathsToReach;    // each opened (made, where it is missing), flock'd, connected to
        QString nameToTake;          // taken as `squatAs` says
        Squat squatAs = Squat::Folder;
        QString linkTarget;
    };
    // What it got.
    struct Got {
        bool fileOpened = false;   // it could read fileToLock at all
        bool fileLocked = false;   // the flock and every read lock
        int pathsReached = 0;      // opened, made or connected to
        bool nameTaken = false;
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

    // Why the account cannot reach `folder`, for a test that must skip: the
    // first folder on the way that others may not enter (a TMPDIR of mode
    // 0700), named.
    static QString whyFolderIsOutOfReach(const QString& folder);

private:
    pid_t mChild = -1;
    int mHold = -1;   // the test's end of the pipe the process waits on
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
