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
        delete mFileServer;
        mFileServer = nullptr;
        return claim;
    };
    for (;;) {
        // Whether nothing of this user's was in the way on this try but a
        // name of the file that refuses every connection.
        bool onlyRefused = false;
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
                break;   // it is quitting: the claim is let go when it ends
            case FileHolder::Refusing: onlyRefused = lock != InstanceClaim::Lock::FolderHeld; break;
            }
        }
        if (deadline.hasExpired())
            return onlyRefused ? Claim::Run : without(Claim::Unreachable);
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
        case FileHolder::Refusing:
            if (deadline.hasExpired())
                return Claim::Run;
            break;
        }
        if (deadline.hasExpired())
            return Claim::Unreachable;
        QThread::msleep(20);
    }
}

SingleInstance::FileHolder SingleInstance::holdFile()
{
    const QString name = fileSocketFor(mPrefsPath);
    if (name.isEmpty())
        return FileHolder::NoFile;
    if (mFileServer && mFileServer->isListening() && mFileServer->serverName() == name)
        return FileHolder::This;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (server->listen(name)) {
        // In place of the claim on a file that is no longer at the path.
        delete mFileServer;
        mFileServer = server;
        answerOn(server);
        return FileHolder::This;
    }
    delete server;
    QLocalSocket holder;
    holder.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    holder.connectToServer(name);
    if (!holder.waitForConnected(500))
        return FileHolder::Refusing;
    return peerIsThisUser(holder.socketDescriptor()) ? FileHolder::Another : FileHolder::Foreign;
}

SingleInstance::Answer SingleInstance::askFileHolderToShow(const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(fileSocketFor(mPrefsPath));
    if (!socket.waitForConnected(500) || !peerIsThisUser(socket.socketDescriptor()))
        return Answer::HungUp;   // gone, or no longer this user's: the next try tells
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

QString SingleInstance::fileSocketFor(const QString& prefsPath)
{
    struct stat status {};
    if (::stat(QFile::encodeName(prefsPath).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QString();
    return socketFromKey("file:" + userKey() + QByteArray::number(quint64(status.st_dev)) + ':' +
                         QByteArray::number(quint64(status.st_ino)));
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
