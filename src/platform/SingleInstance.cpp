#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& socket, QObject* parent) : QObject(parent), mSocket(socket) {}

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
    mOnShow = std::move(onShow);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(mSocket)) {
        // A socket left behind by a program that died: nobody answered it.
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
