#include "LocalConnectProxy.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

QByteArray LocalConnectProxy::address() const { return "http://127.0.0.1:" + QByteArray::number(serverPort()); }

void LocalConnectProxy::incomingConnection(qintptr socketDescriptor)
{
    auto* client = new QTcpSocket(this);
    if (!client->setSocketDescriptor(socketDescriptor)) {
        delete client;
        return;
    }
    // The socket is deleted from the event loop once its peer disconnects, taking its upstream
    // child with it.
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    // Reads the request head, then hands the socket to the tunnel.
    auto head = std::make_shared<QByteArray>();
    // The handle is shared with the lambda so that it can disconnect itself once the head is
    // complete; after that, bytes go to the tunnel's relays.
    auto reading = std::make_shared<QMetaObject::Connection>();
    *reading = connect(client, &QTcpSocket::readyRead, client, [this, client, head, reading] {
        head->append(client->readAll());
        if (!head->contains("\r\n\r\n"))
            return;
        disconnect(*reading);
        tunnel(client, *head);
    });
}

void LocalConnectProxy::tunnel(QTcpSocket* client, const QByteArray& request)
{
    const QByteArray line = request.left(request.indexOf("\r\n"));
    connects << line;
    const QList<QByteArray> words = line.split(' ');
    const QByteArray target = words.value(1);
    const qsizetype colon = target.lastIndexOf(':');
    bool portOk = false;
    const quint16 port = target.mid(colon + 1).toUShort(&portOk);
    if (words.value(0) != "CONNECT" || colon <= 0 || !portOk ||
        !QHostAddress(QString::fromLatin1(target.left(colon))).isLoopback()) {
        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    // Bytes after the head belong to the tunnel.
    const QByteArray early = request.mid(request.indexOf("\r\n\r\n") + 4);
    auto* upstream = new QTcpSocket(client);
    connect(upstream, &QTcpSocket::connected, client, [client, upstream, early] {
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (!early.isEmpty())
            upstream->write(early);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        // Bytes that arrived while upstream was connecting raise no new readyRead, so they are
        // forwarded here.
        if (client->bytesAvailable() > 0)
            upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
        client->write(upstream->readAll());
        client->disconnectFromHost();
    });
    // A normal close is left to the disconnected handler, which flushes upstream's remaining bytes
    // first.
    connect(upstream, &QTcpSocket::errorOccurred, client, [client](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            client->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
    upstream->connectToHost(QHostAddress::LocalHost, port);
}
