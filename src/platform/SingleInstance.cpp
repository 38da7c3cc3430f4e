#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the process at the other end of the connected local socket
// `descriptor` runs as this user (and is `process`, when given).  A name
// in the abstract namespace has no owner: anybody may listen on it or
// connect to it.
bool peerIsThisUser(qintptr descriptor, qint64 process = 0)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid() && (process == 0 || peer.pid == process);
}

QString tokenSocket(const QByteArray& token) { return QStringLiteral("abacor-") + QString::fromLatin1(token); }

// A socket's name made from `key`, which anybody may learn.
QString socketFromKey(const QByteArray& key)
{
    return QStringLiteral("abacor-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

QByteArray userKey() { return QByteArray::number(::geteuid()) + ':'; }

}   // namespace

SingleInstance::SingleInstance(const QString& prefsPath, QObject* parent)
    : QObject(parent), mPrefsPath(prefsPath), mClaim(prefsPath)
{
}

SingleInstance::~SingleInstance()
{
    // Nobody is answered once the claim is gone (mClaim lets go after this,
    // the claim on the file last of all).
    stopListening();
}

SingleInstance::Claim SingleInstance::claim(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    const auto without = [this](Claim claim) {
        mClaim.letGo();
        mFileClaim.letGo();
        return claim;
    };
    for (;;) {
        const InstanceClaim::Lock lock = mClaim.take();
        // Whoever holds this name's lock file, or the folder where none can
        // be used, answers on the name's socket.
        if (lock != InstanceClaim::Lock::Taken && askRunningInstanceToShow())
            return without(Claim::Shown);
        if (lock != InstanceClaim::Lock::Held) {
            switch (holdFile()) {
            case FileHolder::This:
                // No instance of this user's uses the file: whoever holds the
                // folder (a start that fell back to it) has another file.
                return Claim::Run;
            case FileHolder::NoFile:
            case FileHolder::Foreign:
                if (lock != InstanceClaim::Lock::FolderHeld)
                    return Claim::Run;
                break;
            case FileHolder::Another:
                // This name is let go of while the start waits, so that a
                // start through it asks the instance that holds the file too.
                mClaim.letGo();
                if (askFileHolderToShow(deadline) == Answer::Shown)
                    return without(Claim::Shown);
                break;   // not answering yet, or quitting: the claim is let go when it ends
            }
        }
        if (deadline.hasExpired())
            return without(Claim::Unreachable);
        QThread::msleep(20);
    }
}

SingleInstance::Claim SingleInstance::claimFile(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (holdFile()) {
        case FileHolder::NoFile:
        case FileHolder::This:
        case FileHolder::Foreign: return Claim::Run;
        case FileHolder::Another:
            if (askFileHolderToShow(deadline) == Answer::Shown)
                return Claim::Shown;
            break;
        }
        if (deadline.hasExpired())
            return Claim::Unreachable;
        QThread::msleep(20);
    }
}

SingleInstance::FileHolder SingleInstance::holdFile()
{
    switch (mFileClaim.take(mPrefsPath)) {
    case FileClaim::Hold::NoFile: return FileHolder::NoFile;
    case FileClaim::Hold::Held: return FileHolder::This;
    case FileClaim::Hold::Another: return FileHolder::Another;
    case FileClaim::Hold::Foreign: break;
    }
    return FileHolder::Foreign;
}

SingleInstance::Answer SingleInstance::askFileHolderToShow(const QDeadlineTimer& deadline)
{
    // It answers where a start through its own name asks.
    const ClaimHolder::FileHolder& holder = mFileClaim.holder();
    const QString name = socketOf(holder);
    if (name.isEmpty())
        return Answer::HungUp;
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    // Not listening yet, gone, or not the holder: the next try tells.
    if (!socket.waitForConnected(500) || !peerIsThisUser(socket.socketDescriptor(), holder.process))
        return Answer::HungUp;
    socket.write("show\n");
    socket.flush();
    // It answers from its event loop, once its window (or a notice) is up;
    // one that is quitting hangs up without a word.  One that is busy past
    // the deadline (starting on a slow machine) has the request, and shows
    // itself once it gets to it.
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return Answer::HungUp;
        if (deadline.hasExpired() && socket.bytesAvailable() == 0)
            return Answer::Shown;
        const qint64 wait = deadline.isForever() ? 100 : std::min<qint64>(deadline.remainingTime(), 100);
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(wait)))
            reply += socket.readAll();
    }
    return reply.startsWith("shown") ? Answer::Shown : Answer::HungUp;
}

void SingleInstance::answerOn(QLocalServer* server)
{
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Another account's process, or a start while this one quits:
            // hung up on without a word.
            if (!peerIsThisUser(socket->socketDescriptor()) || !mAnswering) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().startsWith("show") && mAnswering && mOnShow) {
                    mOnShow();
                    socket->write("shown\n");
                }
                socket->disconnectFromServer();
            });
        }
    });
}

QString SingleInstance::socketFor(const QString& prefsPath)
{
    const QByteArray token = InstanceClaim::tokenFor(prefsPath);
    return token.isEmpty() ? sharedSocketFor(prefsPath) : tokenSocket(token);
}

QString SingleInstance::socketOf(const ClaimHolder::FileHolder& holder)
{
    if (holder.process == 0)
        return QString();
    const QByteArray token = InstanceClaim::tokenHeldBy(holder.process, holder.path);
    return token.isEmpty() ? sharedSocketFor(holder.path) : tokenSocket(token);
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
    return socketFromKey(userKey() + QByteArray::number(quint64(status.st_dev)) + ':' +
                         QByteArray::number(quint64(status.st_ino)) + ':' + rest);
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
    mAnswering = true;
    if (!mServer) {
        mServer = new QLocalServer(this);
        mServer->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        answerOn(mServer);
    }
    if (mServer->isListening())
        return true;
    // Only the holder of the claim answers (or anyone, where no claim can
    // be made).
    const InstanceClaim::Lock lock = mClaim.take();
    if (lock == InstanceClaim::Lock::Held)
        return false;
    const FileHolder file = holdFile();
    if (file == FileHolder::Another || (lock == InstanceClaim::Lock::FolderHeld && file != FileHolder::This))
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
    mAnswering = false;
    if (mServer)
        mServer->close();
}
