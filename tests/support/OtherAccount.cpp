#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
// there (the name's bytes after a zero, nothing after them).  Only system
// calls: it runs in the forked child.
bool takeSocket(const char* name, size_t size)
{
    sockaddr_un address{};
    if (size + 1 > sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, size);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return socket >= 0 &&
           ::bind(socket, reinterpret_cast<const sockaddr*>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size)) == 0 &&
           ::listen(socket, 16) == 0;
}

// The child's moves: what it got, or `started` false when it could not
// become the other account.
struct Report {
    bool started = false;
    bool folderOpened = false;
    bool folderLocked = false;
    bool fileOpened = false;
    int socketsTaken = 0;
};

Report makeMoves(const std::string& folder, const std::string& file, const std::vector<std::string>& sockets)
{
    Report report;
    if (::setgroups(0, nullptr) != 0 || ::setgid(OtherAccount::kUid) != 0 || ::setuid(OtherAccount::kUid) != 0)
        return report;
    // Ends with the test, however that ends (a change of user dropped the
    // earlier wish).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    report.started = true;
    if (!folder.empty()) {
        const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        report.folderOpened = opened >= 0;
        report.folderLocked = opened >= 0 && ::flock(opened, LOCK_EX | LOCK_NB) == 0;
    }
    if (!file.empty()) {
        int opened = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (opened < 0)
            opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        report.fileOpened = opened >= 0;
        if (opened >= 0) {
            ::flock(opened, LOCK_EX | LOCK_NB);
            char name[100] = "abacor-";
            const ssize_t size = ::pread(opened, name + 7, sizeof name - 7, 0);
            if (size > 0 && takeSocket(name, size_t(7 + size)))
                ++report.socketsTaken;
        }
    }
    for (const std::string& name : sockets)
        if (takeSocket(name.data(), name.size()))
            ++report.socketsTaken;
    return report;
}

}   // namespace

bool OtherAccount::canStart() { return ::geteuid() == 0; }

OtherAccount::OtherAccount(const Moves& moves)
{
    if (!canStart())
        return;
    // Everything the child uses is made here: between fork and exit it
    // makes system calls only.
    const std::string folder = QFile::encodeName(moves.folderToLock).toStdString();
    const std::string file = QFile::encodeName(moves.fileToTake).toStdString();
    std::vector<std::string> sockets;
    for (const QString& name : moves.socketsToTake)
        sockets.push_back(QFile::encodeName(name).toStdString());
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    mChild = ::fork();
    if (mChild == 0) {
        // A process of its own, sharing no open file with the test (a lock
        // the test holds would be held by both).
        ::close_range(3, unsigned(pipe[1]) - 1, 0);
        ::close_range(unsigned(pipe[1]) + 1, ~0U, 0);
        const Report report = makeMoves(folder, file, sockets);
        (void)!::write(pipe[1], &report, sizeof report);
        ::close(pipe[1]);
        if (report.started)
            for (;;)
                ::pause();
        ::_exit(1);
    }
    ::close(pipe[1]);
    Report report;
    ssize_t size = -1;
    do
        size = mChild > 0 ? ::read(pipe[0], &report, sizeof report) : -1;
    while (size < 0 && errno == EINTR);
    ::close(pipe[0]);
    mStarted = size == ssize_t(sizeof report) && report.started;
    mGot = Got{report.folderOpened, report.folderLocked, report.fileOpened, report.socketsTaken};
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
