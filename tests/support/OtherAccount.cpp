#include "OtherAccount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>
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

// Listens on `name` in the abstract namespace, as QLocalServer names it
// there (the name's bytes after a zero, nothing after them); the socket, or
// -1.  It accepts nothing: a connection waits in its queue.  Only system
// calls: it runs in the forked child.
int takeSocket(const char* name, size_t size)
{
    sockaddr_un address{};
    if (size + 1 > sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, size);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return -1;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address),
               socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size)) == 0 &&
        ::listen(socket, 16) == 0)
        return socket;
    ::close(socket);
    return -1;
}

// A read lock on the one byte `byte` of the open file `file`: the
// process's (F_SETLK) or the open file's (F_OFD_SETLK).
bool lockByte(int file, int command, off_t byte)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(file, command, &lock) == 0;
}

constexpr int kMostSockets = 16;
constexpr int kMostConnections = 64;

// The child's moves: what it got, or `started` false when it could not
// become the other account.
struct Report {
    bool started = false;
    bool folderOpened = false;
    bool folderLocked = false;
    bool fileOpened = false;
    int socketsTaken = 0;
    bool byteLocked = false;
};

// Who connected: the processes of the connections that waited.
struct Connections {
    int count = 0;
    pid_t processes[kMostConnections] = {};
};

// The moves, made before the fork.
struct ChildMoves {
    std::string folder;
    std::string file;
    std::vector<std::string> sockets;
    std::string fileToLock;
    off_t byte = 0;
};

Report makeMoves(const ChildMoves& moves, int* sockets)
{
    Report report;
    if (::setgroups(0, nullptr) != 0 || ::setgid(OtherAccount::kUid) != 0 || ::setuid(OtherAccount::kUid) != 0)
        return report;
    // Ends with the test, however that ends (a change of user dropped the
    // earlier wish).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    report.started = true;
    const auto took = [&](int socket) {
        if (socket >= 0 && report.socketsTaken < kMostSockets)
            sockets[report.socketsTaken++] = socket;
    };
    if (!moves.folder.empty()) {
        const int opened = ::open(moves.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        report.folderOpened = opened >= 0;
        report.folderLocked = opened >= 0 && ::flock(opened, LOCK_EX | LOCK_NB) == 0;
    }
    if (!moves.file.empty()) {
        int opened = ::open(moves.file.c_str(), O_RDWR | O_CLOEXEC);
        if (opened < 0)
            opened = ::open(moves.file.c_str(), O_RDONLY | O_CLOEXEC);
        report.fileOpened = opened >= 0;
        if (opened >= 0) {
            ::flock(opened, LOCK_EX | LOCK_NB);
            char name[100] = "abacor-";
            const ssize_t size = ::pread(opened, name + 7, sizeof name - 7, 0);
            if (size > 0)
                took(takeSocket(name, size_t(7 + size)));
        }
    }
    for (const std::string& name : moves.sockets)
        took(takeSocket(name.data(), name.size()));
    if (!moves.fileToLock.empty()) {
        const int process = ::open(moves.fileToLock.c_str(), O_RDONLY | O_CLOEXEC);
        const int own = ::open(moves.fileToLock.c_str(), O_RDONLY | O_CLOEXEC);
        if (process >= 0)
            ::flock(process, LOCK_EX | LOCK_NB);
        report.byteLocked = process >= 0 && own >= 0 && lockByte(process, F_SETLK, moves.byte) &&
                            lockByte(own, F_OFD_SETLK, moves.byte);
    }
    return report;
}

// Accepts every connection that waits on `sockets` and notes whose it was.
Connections acceptWaiting(const int* sockets, int count)
{
    Connections connections;
    for (int i = 0; i < count; ++i) {
        for (int accepted; (accepted = ::accept4(sockets[i], nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            struct ucred peer {};
            socklen_t size = sizeof peer;
            if (::getsockopt(accepted, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                connections.count < kMostConnections)
                connections.processes[connections.count++] = peer.pid;
            ::close(accepted);
        }
    }
    return connections;
}

// Reads exactly `size` bytes, or fails.
bool readAll(int file, void* into, size_t size)
{
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(file, at, size);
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

bool OtherAccount::canStart() { return ::geteuid() == 0; }

OtherAccount::OtherAccount(const Moves& moves)
{
    if (!canStart())
        return;
    // Everything the child uses is made here: between fork and exit it
    // makes system calls only.
    ChildMoves made;
    made.folder = QFile::encodeName(moves.folderToLock).toStdString();
    made.file = QFile::encodeName(moves.fileToTake).toStdString();
    for (const QString& name : moves.socketsToTake)
        made.sockets.push_back(QFile::encodeName(name).toStdString());
    made.fileToLock = QFile::encodeName(moves.fileToLock).toStdString();
    made.byte = off_t(moves.byteToLock);
    int ask[2];
    int answers[2];
    if (::pipe2(ask, O_CLOEXEC) != 0)
        return;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(ask[0]);
        ::close(ask[1]);
        return;
    }
    mChild = ::fork();
    if (mChild == 0) {
        // A process of its own, sharing no open file with the test (a lock
        // the test holds would be held by both).
        const int in = ask[0];
        const int out = answers[1];
        const unsigned low = unsigned(std::min(in, out));
        const unsigned high = unsigned(std::max(in, out));
        ::close_range(3, low - 1, 0);
        ::close_range(low + 1, high - 1, 0);
        ::close_range(high + 1, ~0U, 0);
        int sockets[kMostSockets];
        const Report report = makeMoves(made, sockets);
        (void)!::write(out, &report, sizeof report);
        if (!report.started)
            ::_exit(1);
        // Each byte the test sends asks who connected.
        for (char question = 0;;) {
            const ssize_t got = ::read(in, &question, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                ::_exit(0);
            const Connections connections = acceptWaiting(sockets, report.socketsTaken);
            (void)!::write(out, &connections, sizeof connections);
        }
    }
    ::close(ask[0]);
    ::close(answers[1]);
    mAsk = ask[1];
    mAnswers = answers[0];
    Report report;
    mStarted = mChild > 0 && readAll(mAnswers, &report, sizeof report) && report.started;
    mGot = Got{report.folderOpened, report.folderLocked, report.fileOpened, report.socketsTaken, report.byteLocked};
}

QList<qint64> OtherAccount::connectedProcesses() const
{
    QList<qint64> processes;
    Connections connections;
    const char question = '?';
    if (!mStarted || ::write(mAsk, &question, 1) != 1 || !readAll(mAnswers, &connections, sizeof connections))
        return {-1};   // no answer: not a process, and not none
    for (int i = 0; i < connections.count; ++i)
        processes.append(connections.processes[i]);
    return processes;
}

QString OtherAccount::socketNamedForFile(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    const QByteArray key = "file:" + QByteArray::number(::geteuid()) + ':' +
                           QByteArray::number(quint64(status.st_dev)) + ':' +
                           QByteArray::number(quint64(status.st_ino));
    return QStringLiteral("abacor-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

QString OtherAccount::whyFolderIsOutOfReach(const QString& folder)
{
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
    return QStringLiteral("another account cannot reach %1").arg(path);
}

OtherAccount::~OtherAccount()
{
    for (const int pipe : {mAsk, mAnswers})
        if (pipe >= 0)
            ::close(pipe);
    if (mChild <= 0)
        return;
    ::kill(mChild, SIGKILL);
    int status = 0;
    while (::waitpid(mChild, &status, 0) < 0 && errno == EINTR) {
    }
}

ReachableByOthers::ReachableByOthers(const QString& top, const QString& folder)
{
    const QString root = QDir::cleanPath(QFileInfo(top).absoluteFilePath());
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        const QByteArray name = QFile::encodeName(at);
        struct stat status {};
        if (::stat(name.constData(), &status) == 0 && ::chmod(name.constData(), 0755) == 0)
            mModes.append({name, unsigned(status.st_mode & 07777)});
        if (at == root || !at.startsWith(root + QLatin1Char('/')))
            break;
        at = QFileInfo(at).path();
    }
}

ReachableByOthers::~ReachableByOthers()
{
    for (const auto& [name, mode] : mModes)
        ::chmod(name.constData(), mode_t(mode));
}
