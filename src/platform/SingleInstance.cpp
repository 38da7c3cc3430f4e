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
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& socket, QObject* parent) : QObject(parent), mSocket(socket) {}

SingleInstance::~SingleInstance()
{
    if (mLock >= 0)
        ::close(mLock);
}

SingleInstance::Lock SingleInstance::lock()
{
    if (mLock >= 0)
        return Lock::Taken;
    // The lock file is never removed: removing it could let a later start
    // lock a new file of the same name while this one is still held.  Not
    // handed on to programs started from here (a browser opening a link),
    // which would hold it after Abacor quits.
    const QString path = mSocket + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(path).path());
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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

bool SingleInstance::claimOrShowRunning(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (lock()) {
        case Lock::Taken: return true;
        case Lock::None: return !askRunningInstanceToShow();
        case Lock::Held: break;
        }
        if (askRunningInstanceToShow() || deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

bool SingleInstance::answers() const
{
    QLocalSocket socket;
    socket.connectToServer(mSocket);
    return socket.waitForConnected(500);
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

QString SingleInstance::privateRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !folder.startsWith('/'))
        return QString();
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return QString::fromLocal8Bit(folder);
}

QString SingleInstance::socketFor(const QString& prefsPath)
{
    const QString file = canonicalPath(prefsPath);
    const QString name =
        QStringLiteral("abacor-") +
        QString::fromLatin1(QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        folder = QFileInfo(file).path();
    return folder + QLatin1Char('/') + name;
}

bool SingleInstance::askRunningInstanceToShow()
{
    QLocalSocket socket;
    socket.connectToServer(mSocket);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("show\n");
    socket.flush();
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(std::function<void()> onShow)
{
    // Listening with access options puts the new socket in place of any
    // file of its name, a live instance's socket too: one that answers
    // belongs to a live instance and stays.  A socket left behind by a
    // program that died is taken over.
    if (answers())
        return false;
    mOnShow = std::move(onShow);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(mSocket)) {
        QLocalServer::removeServer(mSocket);
        if (!mServer->listen(mSocket))
            return false;
    }
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = mServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().startsWith("show") && mOnShow)
                    mOnShow();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}
