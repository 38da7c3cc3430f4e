#pragma once

// A small HTTPS server on 127.0.0.1 for tests: a QTcpServer whose
// connections are wrapped in QSslSocket with a self-signed certificate made
// at start-up (openssl) and trusted by the test's fetcher only.  It answers
// every request with the status and body set (or the raw bytes set), or not
// at all.

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

class QSslSocket;

class LocalHttpsServer : public QTcpServer {
    Q_OBJECT
public:
    LocalHttpsServer();

    // False (with the reason) when no certificate could be made or no port
    // opened; tests skip then.
    bool start(QString* why);

    QUrl url(const QString& path = QStringLiteral("/versions/Abacor.ver")) const;
    QSslCertificate certificate() const { return mCertificate; }
    // The certificate as a PEM file, for the fetcher to trust.
    QString certificateFile() const;

    int status = 200;
    QByteArray body;
    bool answer = true;     // false: read the request and never reply
    bool chunked = false;   // send the body in chunks, with no length declared
    QByteArray raw;         // not empty: the whole reply, sent as it stands
    int redirects = 0;      // the next this many requests are sent back to url()
    // A hostile server, sending without end (until the client goes): after
    // the status line, headers, header lines that look like status lines,
    // or a body; or interim "100 Continue" responses, one after another.
    enum class Flood { None, Headers, StatusLines, Continues, Body };
    Flood flood = Flood::None;
    qint64 floodBytesSent = 0;
    int requests = 0;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QByteArray reply();
    void floodOn(QSslSocket* socket);
    QTemporaryDir mDir;
    QSslCertificate mCertificate;
    QSslKey mKey;
};
