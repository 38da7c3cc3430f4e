#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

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
           peer.uid == ::geteuid();
}

QString tokenSocket(const QByteArray& token) { return QStringLiteral("abacor-") + QString::fromLatin1(token); }

}   // namespace

SingleInstance::SingleInstance(const QString& prefsPath, QObject* parent)
    : QObject(parent), mPrefsPath(prefsPath), mClaim(prefsPath)
{
}

SingleInstance::~SingleInstance()
{
    // Nobody is answered once the claim is gone (mClaim lets go after this).
    stopListening();
}

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (mClaim.take()) {
        case InstanceClaim::Lock::Taken: return Claim::Run;
        case InstanceClaim::Lock::None: return askRunningInstanceToShow() ? Claim::Shown : Claim::Run;
        case InstanceClaim::Lock::Held: break;
        }
        if (askRunningInstanceToShow())
            return Claim::Shown;
        if (deadline.hasExpired())
            return Claim::Unreachable;
        QThread::msleep(20);
    }
}

QString SingleInstance::socketFor(const QString& prefsPath)
{
    const QByteArray token = InstanceClaim::tokenFor(prefsPath);
    return token.isEmpty() ? sharedSocketFor(prefsPath) : tokenSocket(token);
}

QString SingleInstance::sharedSocketFor(const QString& prefsPath)
{
    // The nearest folder that exists, and the rest of the path as written
    // (the file's name, and the folders not made yet).
    const QFileInfo file(InstanceClaim::canonicalPath(prefsPath));
    QString folder = file.path();
    QByteArray rest = QFile::encodeName(file.fileName());
    struct stat status {};
    while (::stat(QFile::encodeName(folder).constData(), &status) != 0) {
        const QFileInfo up(folder);
        if (up.path() == folder)
            return QString();
        rest.prepend(QFile::encodeName(up.fileName()) + '/');
        folder = up.path();
    }
    const QByteArray key = QByteArray::number(::geteuid()) + ':' + QByteArray::number(quint64(status.st_dev)) + ':' +
                           QByteArray::number(quint64(status.st_ino)) + ':' + rest;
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
    if (mServer->isListening())
        return true;
    // Only the holder of the claim answers (or anyone, where no claim can
    // be made).
    const InstanceClaim::Lock lock = mClaim.take();
    if (lock == InstanceClaim::Lock::Held)
        return false;
    if (lock == InstanceClaim::Lock::Taken && mClaim.onLockFile()) {
        // A name nobody can guess, left for later starts once it is ours (a
        // name in the abstract namespace is taken once, by whoever comes
        // first); another when it is taken, by chance.
        for (int tries = 0; tries < 3; ++tries) {
            const QByteArray token = InstanceClaim::newToken();
            if (!mServer->listen(tokenSocket(token)))
                continue;
            if (mClaim.leaveToken(token))
                return true;
            mServer->close();
            break;
        }
        // No token could be left (a full disk): an empty lock file sends
        // later starts to the shared name.
        if (!mClaim.clearToken())
            return false;
    }
    const QString name = sharedSocketFor(mPrefsPath);
    return !name.isEmpty() && mServer->listen(name);
}

void SingleInstance::stopListening()
{
    if (mServer)
        mServer->close();
}
