#pragma once

// A small HTTPS server on 127.0.0.1 for tests: a QTcpServer whose
// connections are wrapped in QSslSocket with a self-signed certificate made
// at start-up (openssl) and trusted by the test's fetcher only.  It answers
// every request with the status and body set, or not at all.

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

class LocalHttpsServer : public QTcpServer {
    Q_OBJECT
public:
    LocalHttpsServer();

    // False (with the reason) when no certificate could be made or no port
    // opened; tests skip then.
    bool start(QString* why);

    QUrl url(const QString& path = QStringLiteral("/versions/Abacor.ver")) const;
    QSslCertificate certificate() const { return certificate_; }

    int status = 200;
    QByteArray body;
    bool answer = true;     // false: read the request and never reply
    int requests = 0;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QTemporaryDir dir_;
    QSslCertificate certificate_;
    QSslKey key_;
};
