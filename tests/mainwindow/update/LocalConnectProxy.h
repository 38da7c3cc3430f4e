#pragma once

// A small web proxy on 127.0.0.1 for tests: it takes CONNECT requests to
// loopback addresses only, records them, and passes the bytes through both
// ways.  Anything else gets 403.

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

class LocalConnectProxy : public QTcpServer {
public:
    bool start() { return listen(QHostAddress::LocalHost); }
    // For https_proxy: "http://127.0.0.1:<port>".
    QByteArray address() const;

    QList<QByteArray> connects;   // the request lines of the tunnels asked for

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void tunnel(QTcpSocket* client, const QByteArray& request);
};
