#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the process at the other end of the connected local socket
// `descriptor` runs as this user.  A name in the abstract namespace has no
// owner: anybody may listen on it or connect to it.
bool peerIsThisUser(qintptr descriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}   // namespace

SingleInstance::SingleInstance(const QString& prefsPath, QObject* parent) : QObject(parent), mPrefsPath(prefsPath) {}

SingleInstance::~SingleInstance()
{
    // Nobody is answered once the claim is gone.
    stopListening();
    if (mLock >= 0)
        ::close(mLock);
}

SingleInstance::Lock SingleInstance::lock()
{
    if (mLock >= 0)
        return Lock::Taken;
    // The folder is opened read-only: flock asks for no more.  Not handed
    // on to programs started from here (a browser opening a link), which
    // would hold the claim after Abacor quits.
    QDir().mkpath(QFileInfo(mPrefsPath).absolutePath());
    const QString folder = QFileInfo(canonicalPath(mPrefsPath)).path();
    const int file = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0)
        return Lock::None;
    int locked = -1;
    do
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        mLock = file;
        return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(file);
    return held ? Lock::Held : Lock::None;
}

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (lock()) {
        case Lock::Taken: return Claim::Run;
        case Lock::None: return askRunningInstanceToShow() ? Claim::Shown : Claim::Run;
        case Lock::Held: break;
        }
        if (askRunningInstanceToShow())
            return Claim::Shown;
        if (deadline.hasExpired())
            return Claim::Unreachable;
        QThread::msleep(20);
    }
}

QString SingleInstance::canonicalPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Walk up to the part of the path that exists; the rest (a file or
    // folders not made yet) is appended as written.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return QDir::cleanPath(existing + rest);
        rest.prepend(QLatin1Char('/') + info.fileName());
        existing = parent;
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

QString SingleInstance::socketFor(const QString& prefsPath)
{
    const QFileInfo file(canonicalPath(prefsPath));
    struct stat folder {};
    if (::stat(QFile::encodeName(file.path()).constData(), &folder) != 0)
        return QString();
    const QByteArray key = QByteArray::number(::getuid()) + ':' + QByteArray::number(quint64(folder.st_dev)) + ':' +
                           QByteArray::number(quint64(folder.st_ino)) + ':' + QFile::encodeName(file.fileName());
    return QStringLiteral("abacor-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

bool SingleInstance::askRunningInstanceToShow()
{
    const QString name = socketFor(mPrefsPath);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(500) || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write("show\n");
    socket.flush();
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(std::function<void()> onShow)
{
    const QString name = socketFor(mPrefsPath);
    if (name.isEmpty())
        return false;
    mOnShow = std::move(onShow);
    if (!mServer) {
        mServer = new QLocalServer(this);
        mServer->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        connect(mServer, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = mServer->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                if (!peerIsThisUser(socket->socketDescriptor())) {
                    socket->abort();
                    socket->deleteLater();
                    continue;
                }
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().startsWith("show") && mOnShow)
                        mOnShow();
                    socket->disconnectFromServer();
                });
            }
        });
    }
    // A name in the abstract namespace is taken once: by an instance that
    // answers there, or by a process of another user.
    return mServer->isListening() || mServer->listen(name);
}

void SingleInstance::stopListening()
{
    if (mServer)
        mServer->close();
}
