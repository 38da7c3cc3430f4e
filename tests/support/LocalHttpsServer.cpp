/*
 * Serves HTTPS on the loopback address for tests. start makes a throwaway certificate and key with
 * the openssl tool in a temporary folder and then listens. incomingConnection wraps each accepted
 * socket in TLS, and once a request's header block is complete the public fields decide the
 * answer. reply builds a redirect, raw, plain or chunked response; floodOn instead writes without
 * end. The fields are read again at each request, so a test may change them between requests.
 */
#include "LocalHttpsServer.h"

#include "TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTimer>

LocalHttpsServer::LocalHttpsServer() = default;

bool LocalHttpsServer::start(QString* why)
{
    // Each failure writes a reason into why and returns false; the server listens only when every
    // step has passed.
    if (!QSslSocket::supportsSsl()) {
        *why = QStringLiteral("no TLS support in this Qt");
        return false;
    }
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        *why = QStringLiteral("openssl not installed");
        return false;
    }
    const QString keyPath = mDir.filePath(QStringLiteral("key.pem"));
    const QString certPath = certificateFile();
    QProcess p;
    p.start(openssl,
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // waitForFinished is also false when the process never started, so a hung or unstartable
    // openssl lands here too, with whatever it printed on standard error.
    if (!p.waitForFinished(TestEnv::kPatienceMs) || p.exitCode() != 0) {
        *why = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("certificate files missing");
        return false;
    }
    mCertificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    mKey = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    if (mCertificate.isNull() || mKey.isNull()) {
        *why = QStringLiteral("certificate not readable");
        return false;
    }
    // With no port given, the system picks a free one, which url later reads through serverPort.
    if (!listen(QHostAddress::LocalHost)) {
        *why = errorString();
        return false;
    }
    return true;
}

QUrl LocalHttpsServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

QString LocalHttpsServer::certificateFile() const { return mDir.filePath(QStringLiteral("cert.pem")); }

void LocalHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    // The socket is parented to the server, so sockets still open go with it.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(mCertificate);
    socket->setPrivateKey(mKey);
    // Each connection has its own buffer, freed in the disconnected handler. A request counts once
    // the buffer holds a blank line ending the headers; a request body is not waited for.
    auto* request = new QByteArray;
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n"))
            return;
        // requests is counted even when answer is false, so a test can see that a request arrived
        // which was never answered.
        ++requests;
        request->clear();
        if (!answer)
            return;
        if (flood != Flood::None) {
            floodOn(socket);
            return;
        }
        socket->write(reply());
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, [socket, request] {
        delete request;
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

// Redirects take priority, then raw, then a reply built from status and body.
QByteArray LocalHttpsServer::reply()
{
    // Each redirect uses up one from the counter and points at the default url(): with redirects =
    // 2, the first two requests get 302 and the third gets the real reply.
    if (redirects > 0) {
        --redirects;
        return "HTTP/1.1 302 Found\r\nLocation: " + url().toEncoded() +
               "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    }
    if (!raw.isEmpty())
        return raw;
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + (status == 200 ? "OK" : "Error") +
                            "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (!chunked)
        return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QByteArray out = head + "Transfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are written in hex. A 10000-byte body gives chunks headed 1000 (4096 bytes),
    // 1000 and 710 (1808 bytes), then the closing zero chunk.
    for (qsizetype at = 0; at < body.size(); at += 4096) {
        const QByteArray piece = body.mid(at, 4096);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

void LocalHttpsServer::floodOn(QSslSocket* socket)
{
    const QByteArray filler(1000, 'a');
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    QByteArray piece;
    // The head is written once, then one piece repeats. Body declares no length, so the body never
    // ends. Headers never ends the header block. StatusLines sends header lines shaped like status
    // lines. Continues sends whole interim responses with no head first.
    switch (flood) {
    case Flood::Body:
        head += "Content-Type: text/plain\r\n\r\n";
        piece = QByteArray(64 * 1024, '9');
        break;
    case Flood::Headers: piece = "X-Filler: " + filler + "\r\n"; break;
    case Flood::StatusLines: piece = "HTTP/1.1 200: " + filler + "\r\n"; break;
    case Flood::Continues:
        head.clear();
        piece = "HTTP/1.1 100 Continue\r\nX-Filler: " + filler + "\r\n\r\n";
        break;
    case Flood::None: return;
    }
    socket->write(head);
    // The timer is the socket's child and goes with it. Every millisecond it tops the unsent
    // buffer back up to about 1 MiB, which keeps the server's own memory bounded.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket, piece] {
        // Keeps the client's way full, as fast as it reads.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024) {
            socket->write(piece);
            // This counts bytes queued for writing, not bytes the client has read.
            floodBytesSent += piece.size();
        }
    });
    timer->start(1);
}
