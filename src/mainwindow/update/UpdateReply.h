#pragma once

// The reply of the update check's version file.  A version code is nine
// decimal digits, two each for the major, minor and bug-fix version, one for
// the stage (0 development, 1 alpha, 2 beta, 3 final) and two for the build
// within the stage.  The file holds the latest stable code, optionally
// followed by "," and the latest prerelease code (which may be empty).
// (The texts shown for a code are VersionCode's, in help/.)

#include <QByteArray>
#include <QString>

#include <optional>

namespace UpdateReply {

// The code of a version, e.g. (4, 2, 0, 3, 1) gives "040200301".
QString make(int major, int minor, int bugFix, int stage, int nonRelease);

struct Reply {
    QString stable;       // nine digits
    QString prerelease;   // nine digits, or empty
};

// Reads the body of the version file.  Accepts at most 21 bytes: a nine-digit
// stable code, optionally "," and an empty or nine-digit prerelease code,
// then at most a line end.  Anything else gives no reply.
std::optional<Reply> parse(const QByteArray& body);

enum class Outcome { UpToDate, NewerAvailable };
Outcome compare(const QString& ownCode, const Reply& reply);

}   // namespace UpdateReply
