#pragma once

// The folder that holds the claims of this user's running calculators
// (SingleInstance), found from the user's id alone: every start of the
// user's finds the same one, whatever its environment says.
//
// Where the system made the user's runtime folder, "<runRoot>/<uid>" (a
// folder of the user's, not a link, that no other account may enter), the
// folder is "abacor" in it.  Otherwise it is "<tmpRoot>/abacor-<uid>".
// Either is made with mode 0700 where it is missing, and used only while it
// is a folder of the user's own and not a link; one of the user's that
// others may enter is closed to them first.  Where that name is another
// account's (its folder, a link, a file), there is no folder: refusal()
// says why.

#include <QString>

#include <sys/types.h>
#include <unistd.h>

class RuntimeFolder {
public:
    explicit RuntimeFolder(uid_t user = ::geteuid(), const QString& runRoot = QStringLiteral("/run/user"),
                           const QString& tmpRoot = QStringLiteral("/tmp"));

    // The folder, made where it was missing; empty where none can be used.
    const QString& path() const { return mPath; }
    // Why none can be used, naming the folder; empty when path() is set.
    const QString& refusal() const { return mRefusal; }

private:
    // Makes `folder` where it is missing and checks it; true once it can
    // be used.
    bool useOwn(const QString& folder, uid_t user);

    QString mPath;
    QString mRefusal;
};
