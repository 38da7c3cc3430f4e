/*
 * Runs a second process as the account with ID kUid, so tests can see what another user can do to
 * the program's files. The constructor turns the moves into plain byte strings and forks. The
 * child drops its groups and IDs, makes each move with system calls only, writes a Report through
 * one pipe and then blocks reading another; the parent reads that report into Got. The destructor
 * closes the pipe the child waits on, then kills and reaps the child, releasing its locks.
 * ReachableByOthers separately opens folder modes to 0755 and restores them when destroyed.
 */
#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A read lock on `range` of the open file `file`: the process's (F_SETLK)
// or the open file's (F_OFD_SETLK).
bool lockRange(int file, int command, off_t start, off_t length)
{
    // Read locks need the file open only for reading, which is how makeMoves opens it. A length of
    // 0 reaches to the file's end, however the file grows.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(file, command, &lock) == 0;
}

// Whether a connection to the socket at `path` was taken.
bool connects(const char* path)
{
    sockaddr_un address{};
    // A path too long for sun_path counts as not reached, rather than being cut short.
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    // The socket is closed at once: only whether connect succeeded is counted.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return connected;
}

// The child's moves: what it got, or `started` false when it could not
// become the other account.
struct Report {
    bool started = false;
    bool fileOpened = false;
    bool fileLocked = false;
    int pathsReached = 0;
    bool nameTaken = false;
};

// The moves, made before the fork.
struct ChildMoves {
    std::string fileToLock;
    std::vector<std::pair<off_t, off_t>> ranges;
    std::vector<std::string> paths;
    std::string name;
    OtherAccount::Squat squat = OtherAccount::Squat::Folder;
    std::string linkTarget;
};

// Takes `moves.name` first, as `moves.squat` says.
bool squat(const ChildMoves& moves)
{
    const char* name = moves.name.c_str();
    switch (moves.squat) {
    // chmod after mkdir sets 0777 even when the umask cleared bits from mkdir's mode.
    case OtherAccount::Squat::Folder: return ::mkdir(name, 0777) == 0 && ::chmod(name, 0777) == 0;
    case OtherAccount::Squat::Link: return ::symlink(moves.linkTarget.c_str(), name) == 0;
    case OtherAccount::Squat::File: {
        // O_EXCL makes an existing name a failure, so nameTaken means this account made the file
        // itself.
        const int made = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0)
            ::close(made);
        return made >= 0;
    }
    }
    return false;
}

// Only system calls: it runs in the forked child.  What it opens stays open.
Report makeMoves(const ChildMoves& moves)
{
    Report report;
    // Groups go first, because setgroups and setgid need the privilege that setuid drops; the
    // group ID is set to the same number as the user ID. If any step fails, started stays false.
    if (::setgroups(0, nullptr) != 0 || ::setgid(OtherAccount::kUid) != 0 || ::setuid(OtherAccount::kUid) != 0)
        return report;
    // Ends with the test, however that ends (a change of user dropped the
    // earlier wish).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    report.started = true;
    if (!moves.name.empty())
        report.nameTaken = squat(moves);
    for (const std::string& path : moves.paths) {
        // Read-write with create is tried first, read-only as a fallback. The flock result does
        // not affect the count.
        int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (opened < 0)
            opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened >= 0)
            ::flock(opened, LOCK_EX | LOCK_NB);
        // A path that cannot be opened, such as a socket, still counts if a connection to it
        // succeeds.
        if (opened >= 0 || connects(path.c_str()))
            ++report.pathsReached;
    }
    if (!moves.fileToLock.empty()) {
        // Two separate opens give two open files: the flock and the process locks go through the
        // first, the open-file locks through the second.
        const int process = ::open(moves.fileToLock.c_str(), O_RDONLY | O_CLOEXEC);
        const int own = ::open(moves.fileToLock.c_str(), O_RDONLY | O_CLOEXEC);
        report.fileOpened = process >= 0 && own >= 0;
        report.fileLocked = report.fileOpened && ::flock(process, LOCK_EX | LOCK_NB) == 0;
        // fileLocked stays true only if every range takes both kinds of lock; after one failure,
        // && skips the remaining calls.
        for (const auto& [start, length] : moves.ranges)
            report.fileLocked = report.fileLocked && lockRange(process, F_SETLK, start, length) &&
                                lockRange(own, F_OFD_SETLK, start, length);
    }
    return report;
}

// Reads exactly `size` bytes, or fails.
bool readAll(int file, void* into, size_t size)
{
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(file, at, size);
        // A read cut short by a signal is retried. End of file or any other error before size
        // bytes arrive is a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

}   // namespace

// Only an effective root can switch to another user ID, so anything else makes the tests skip.
bool OtherAccount::canStart() { return ::geteuid() == 0; }

OtherAccount::OtherAccount(const Moves& moves)
{
    if (!canStart())
        return;
    // Everything the child uses is made here: between fork and exit it
    // makes system calls only.
    ChildMoves made;
    // encodeName gives each path's file-system bytes. This is done in the parent, so the child
    // needs no Qt.
    made.fileToLock = QFile::encodeName(moves.fileToLock).toStdString();
    for (const Range& range : moves.rangesToLock)
        made.ranges.emplace_back(off_t(range.start), off_t(range.length));
    for (const QString& path : moves.pathsToReach)
        made.paths.push_back(QFile::encodeName(path).toStdString());
    made.name = QFile::encodeName(moves.nameToTake).toStdString();
    made.squat = moves.squatAs;
    made.linkTarget = QFile::encodeName(moves.linkTarget).toStdString();
    int hold[2];
    int answers[2];
    // Both pipes are close-on-exec. If the second cannot be made, the first is closed, and with no
    // child, mStarted stays false.
    if (::pipe2(hold, O_CLOEXEC) != 0)
        return;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(hold[0]);
        ::close(hold[1]);
        return;
    }
    // If fork fails, mChild is -1: the parent code below still closes its ends, and mStarted is
    // false.
    mChild = ::fork();
    if (mChild == 0) {
        // A process of its own, sharing no open file with the test (a lock
        // the test holds would be held by both).
        const int in = hold[0];
        const int out = answers[1];
        // Descriptors from 3 up are closed in three ranges around the two pipe ends the child
        // keeps. With in 5 and out 8, it closes 3-4, 6-7 and 9 upward.
        const unsigned low = unsigned(std::min(in, out));
        const unsigned high = unsigned(std::max(in, out));
        ::close_range(3, low - 1, 0);
        ::close_range(low + 1, high - 1, 0);
        ::close_range(high + 1, ~0U, 0);
        const Report report = makeMoves(made);
        (void)!::write(out, &report, sizeof report);
        if (!report.started)
            ::_exit(1);
        // Holds what it got until the test closes its end.
        for (char byte = 0;;) {
            // Only EINTR resumes the wait; end of file from the parent closing its end, or any
            // error, exits the child.
            const ssize_t got = ::read(in, &byte, 1);
            if (got < 0 && errno == EINTR)
                continue;
            ::_exit(0);
        }
    }
    ::close(hold[0]);
    ::close(answers[1]);
    mHold = hold[1];
    Report report;
    // The parent's copy of answers[1] is already closed, so if the child dies without writing,
    // readAll sees end of file instead of blocking.
    mStarted = mChild > 0 && readAll(answers[0], &report, sizeof report) && report.started;
    ::close(answers[0]);
    // When no report came, Got keeps its default values.
    mGot = Got{report.fileOpened, report.fileLocked, report.pathsReached, report.nameTaken};
}

QString OtherAccount::whyFolderIsOutOfReach(const QString& folder)
{
    // Each prefix of the absolute path is checked from the root down. The first existing folder
    // without the execute bit for others is named: for /tmp/x with /tmp at 0700, the reason gives
    // mode 700.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString at;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + name;
        struct stat status {};
        if (::stat(QFile::encodeName(at).constData(), &status) == 0 && (status.st_mode & S_IXOTH) == 0)
            return QStringLiteral("another account cannot reach %1: %2 is closed to other accounts (mode %3), as a "
                                  "private TMPDIR is")
                .arg(path, at, QString::number(status.st_mode & 07777, 8));
    }
    // With no closed folder found on the way, the reason stays general.
    return QStringLiteral("another account cannot reach %1").arg(path);
}

OtherAccount::~OtherAccount()
{
    // Closing mHold ends the child's read; the kill then covers a child that has not reached that
    // read yet.
    if (mHold >= 0)
        ::close(mHold);
    if (mChild <= 0)
        return;
    ::kill(mChild, SIGKILL);
    int status = 0;
    // waitpid is retried on EINTR so the killed child is reaped.
    while (::waitpid(mChild, &status, 0) < 0 && errno == EINTR) {
    }
}

ReachableByOthers::ReachableByOthers(const QString& top, const QString& folder)
{
    // Walks up from folder toward top, opening each folder to 0755 and recording its old mode.
    const QString root = QDir::cleanPath(QFileInfo(top).absoluteFilePath());
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        const QByteArray name = QFile::encodeName(at);
        struct stat status {};
        // A mode is recorded only when chmod succeeded, so the destructor restores only what was
        // changed.
        if (::stat(name.constData(), &status) == 0 && ::chmod(name.constData(), 0755) == 0)
            mModes.append({name, unsigned(status.st_mode & 07777)});
        // The walk stops at top, or at once if the current folder is not under top; then only
        // folder itself is changed.
        if (at == root || !at.startsWith(root + QLatin1Char('/')))
            break;
        at = QFileInfo(at).path();
    }
}

ReachableByOthers::~ReachableByOthers()
{
    // Modes come back in recording order, from folder up to top.
    for (const auto& [name, mode] : mModes)
        ::chmod(name.constData(), mode_t(mode));
}
