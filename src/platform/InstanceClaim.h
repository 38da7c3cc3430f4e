#pragma once

// The claim a running Abacor holds on the name of its preferences file, so
// that one program at a time uses it.  (Two names of one file, hard links,
// meet in the claim on the file itself, FileClaim.)
//
// The claim is a lock (flock) on a lock file beside the preferences file,
// "<file>.instance", which this user alone may open: it is made with mode
// 0600 and used only while it is a plain file of this user's with no other
// link, so no other account can open it, and so none can lock it.  The
// system lets go of the lock when the process ends, however it ends; of
// starts made in the same instant, exactly one gets it.  The lock file is
// never removed nor written over (the save flows refuse it), so the claim
// stays when the preferences file is moved aside and made anew.  SQLite
// locks the preferences file with locks of another kind (fcntl), which
// never meet this one.
//
// The holder leaves a token in the lock file: a random name only it knows
// until it listens there, and that only this user can read.  A later start
// reads it to find the holder (SingleInstance): through the lock file's
// name, or through the holder's own open lock file when the start comes
// through another name of the preferences file.
//
// Where the lock file cannot be used (a read-only folder that has none, one
// another account made in a folder it may write to, one with a second link,
// as a copy of the folder made of hard links leaves it), the claim falls
// back to an exclusive lock on the folder itself, which needs nothing
// written.  The holder of a lock file also holds a shared lock on its
// folder, where it can get one, so that a start that falls back finds it.
// Any account that can reach the folder can take the folder's lock too: a
// start that must fall back can then be kept from running, one that uses
// its lock file cannot (it runs without the folder's lock).  An account
// that may write to the folder can move the preferences file itself away,
// lock file or not.
//
// Nothing is made where the preferences file cannot be reached: no folder,
// and no lock file beside a link that leads nowhere (one whose target is
// missing, or a loop).

#include <QByteArray>
#include <QString>

class InstanceClaim {
public:
    // The claim on the preferences file `prefsPath` (which need not exist;
    // the caller passes the file SQLite opens, Database::fileOpenedFor).
    explicit InstanceClaim(const QString& prefsPath);
    // Lets go of the claim.
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    // Takes the claim without waiting.
    enum class Lock {
        Taken,        // this claim holds the lock file's lock, or the folder's where no lock file can be used
        Held,         // another process holds the lock file's lock
        FolderHeld,   // no lock file can be used, and another process (or account) holds the folder's lock
        None,         // no lock can be made: the file cannot be reached (a link loop, a folder that is
                      // missing or may not be searched), or its folder cannot be opened
    };
    Lock take();
    // Lets go of the claim, as the destructor does.
    void letGo();
    // Whether the claim is held on the lock file, which can take a token.
    bool onLockFile() const { return mFile >= 0 && mOnLockFile; }

    // Leaves `token` in the lock file for later starts.  When it cannot be
    // written (a full disk), the lock file is left empty and false returned.
    bool leaveToken(const QByteArray& token);
    // Leaves the lock file empty: later starts find no token there.
    bool clearToken();

    // A new token: 128 random bits as 32 lower-case hexadecimal digits.
    static QByteArray newToken();
    // The token the holder of the claim on `prefsPath` left; empty when
    // there is none or the lock file cannot be used.
    static QByteArray tokenFor(const QString& prefsPath);
    // The token in the lock file of `prefsPath` that the process `process`
    // holds open, read through that process's open file (/proc/PID/fd),
    // which only this user (and root) may open: found also where the lock
    // file has had a second name made since (a copy of the folder made of
    // hard links) or its name removed.  Empty when the process holds no such
    // file open, or the file is not this user's alone.
    static QByteArray tokenHeldBy(qint64 process, const QString& prefsPath);
    // The lock file of the preferences file `prefsPath`:
    // canonicalPath(prefsPath) + ".instance".  Beside the file a link leads
    // to; but a last link that leads nowhere (its target missing, or a loop)
    // is a name not made yet, and the lock file would lie beside that link:
    // take() makes none there.
    static QString lockFileFor(const QString& prefsPath);
    // The path of `path` with every link and "." or ".." resolved, as far as
    // the path exists, links followed (QFileInfo::exists): the rest, from
    // the first name that is missing or is a link that leads nowhere, is
    // appended as written, that link not followed.
    static QString canonicalPath(const QString& path);

private:
    QString mPrefsPath;
    int mFile = -1;     // the lock file or the folder, while its lock is held
    int mFolder = -1;   // the folder, while the lock file's holder holds its shared lock
    bool mOnLockFile = false;
};
