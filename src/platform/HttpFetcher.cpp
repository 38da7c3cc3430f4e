/*
 * Fetches a web address with a single HTTP/1.1 GET over a socket of its own, keeping the reply in
 * a buffer capped at HttpFetcher::kMaxReplyBytes. BoundedGet owns the socket, a deadline timer and
 * that buffer: connectTo opens a connection, sendRequest writes the request once it is connected
 * or encrypted, readMore appends bytes and asks parse whether the reply is complete, and finish
 * hands the result to the callback once, guarded by finished_. Redirects go back through connectTo
 * under the same deadline and buffer limit. The fetcher that instance() returns lives in one
 * function-local slot and is made on first use unless one was installed. NetworkHttpFetcher::get
 * waits for the callback in a local event loop, while getLater returns at once.
 */
#include "platform/HttpFetcher.h"

#include <QEventLoop>
#include <QObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

std::unique_ptr<HttpFetcher>& slot()
{
    static std::unique_ptr<HttpFetcher> fetcher;
    return fetcher;
}

// Redirects followed per request: with ++redirects_ compared against 5, hops one to five are
// followed and the sixth fails.
constexpr int kMaxRedirects = 5;

// One GET over a socket of its own, read with a hard limit: a peer that
// sends more than HttpFetcher::kMaxReplyBytes, headers included, is cut
// off, so an endless reply costs no more memory than a short one.  (The
// framework's network access reads headers without a limit.)  Redirects are
// followed, never from https to a less safe address.  `done` runs once;
// the object deletes itself afterwards.
class BoundedGet : public QObject {
public:
    BoundedGet(QList<QSslCertificate> trusted, int timeoutMs, HttpFetcher::Done done, QObject* parent)
        : QObject(parent), trusted_(std::move(trusted)), done_(std::move(done))
    {
        // The deadline starts once, here, and connectTo never restarts it, so it bounds the whole
        // request, redirects included.
        deadline_.setSingleShot(true);
        deadline_.setTimerType(Qt::PreciseTimer);
        connect(&deadline_, &QTimer::timeout, this,
                [this, timeoutMs] { fail(QStringLiteral("No answer within %1 ms").arg(timeoutMs)); });
        deadline_.start(timeoutMs);
    }

    // Starts the request from the event loop, so `done` never runs before
    // the caller has returned.
    void start(const QUrl& url)
    {
        QTimer::singleShot(0, this, [this, url] { connectTo(url); });
    }

private:
    enum class Parse { NeedMore, Complete, Malformed };

    void connectTo(const QUrl& url)
    {
        // Also covers a queued start that runs after the deadline has already failed the request.
        if (finished_)
            return;
        url_ = url;
        buffer_.clear();
        // The previous hop's socket is cut off from its signals first, so its closing cannot feed
        // readMore for the new address; deleteLater because this may run inside that socket's own
        // signal.
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
            socket_->deleteLater();
        }
        const bool secure = url.scheme() == QLatin1String("https");
        if ((!secure && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
            fail(QStringLiteral("Not a web address: ") + url.toDisplayString().left(80));
            return;
        }
        socket_ = new QSslSocket(this);
        // Lets the socket hold at most one byte past the limit, which is just enough for readMore
        // to tell that a reply is too large.
        socket_->setReadBufferSize(HttpFetcher::kMaxReplyBytes + 1);
        connect(socket_, &QSslSocket::readyRead, this, [this] { readMore(false); });
        connect(socket_, &QSslSocket::disconnected, this, [this] { readMore(true); });
        connect(socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            // A peer that closes ends a reply that has no length, so the close is read as the end
            // of the stream rather than as a failure.
            if (error == QAbstractSocket::RemoteHostClosedError)
                readMore(true);
            else
                fail(socket_->errorString());
        });
        const quint16 port = quint16(url.port(secure ? 443 : 80));
        if (secure) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.setProtocol(QSsl::TlsV1_2OrLater);
            ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
            // These certificates are added to the default ones, and peer verification stays on.
            if (!trusted_.isEmpty())
                ssl.addCaCertificates(trusted_);
            socket_->setSslConfiguration(ssl);
            connect(socket_, &QSslSocket::encrypted, this, &BoundedGet::sendRequest);
            socket_->connectToHostEncrypted(url.host(), port);
        } else {
            connect(socket_, &QSslSocket::connected, this, &BoundedGet::sendRequest);
            socket_->connectToHost(url.host(), port);
        }
    }

    void sendRequest()
    {
        QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (url_.hasQuery())
            target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
        // User info is stripped, and the port is kept when it was given, as in "h:8443".
        const QByteArray host = url_.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
        // "Connection: close" lets a body without a length end at the close; "identity" asks for
        // an uncompressed body, which parse returns unchanged.
        socket_->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                       "\r\nUser-Agent: Abacor\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
    }

    void readMore(bool atEnd = false)
    {
        if (finished_ || !socket_)
            return;
        // Reads only what fits under the limit: with a limit of 1000 and 990 bytes held, at most
        // 11 are read, and reaching 1001 fails the request.
        buffer_ += socket_->read(HttpFetcher::kMaxReplyBytes + 1 - buffer_.size());
        if (buffer_.size() > HttpFetcher::kMaxReplyBytes) {
            fail(QStringLiteral("The reply is larger than %1 bytes").arg(HttpFetcher::kMaxReplyBytes));
            return;
        }
        // Bytes still waiting in the socket mean that a close signal does not yet mark the end of
        // the reply.
        if (socket_->bytesAvailable() > 0)
            atEnd = false;   // more to read first
        HttpFetcher::Reply reply;
        QString why;
        switch (parse(atEnd, &reply, &why)) {
        case Parse::NeedMore:
            return;
        case Parse::Malformed:
            fail(why);
            return;
        case Parse::Complete:
            break;
        }
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 303 ||
                              reply.status == 307 || reply.status == 308;
        // A redirect status without a Location header is handed back as an ordinary reply.
        if (redirect && !location_.isEmpty()) {
            const QUrl next = url_.resolved(QUrl::fromEncoded(location_));
            if (url_.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
                fail(QStringLiteral("The reply leads to a less safe address"));
            else if (++redirects_ > kMaxRedirects)
                fail(QStringLiteral("Too many redirects"));
            else
                connectTo(next);
            return;
        }
        finish(reply);
    }

    // Reads the reply held so far.  `atEnd`: the peer has closed.
    Parse parse(bool atEnd, HttpFetcher::Reply* reply, QString* why)
    {
        // Takes whichever blank line comes first, CRLF CRLF or bare LF LF, and records how long it
        // is, so that the body starts right after it.
        qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
        qsizetype separator = 4;
        const qsizetype bare = buffer_.indexOf("\n\n");
        if (bare >= 0 && (headerEnd < 0 || bare < headerEnd)) {
            headerEnd = bare;
            separator = 2;
        }
        if (headerEnd < 0) {
            *why = QStringLiteral("The connection closed before the reply was complete");
            // why is set in advance; the caller reads it only when Malformed is returned.
            return atEnd ? Parse::Malformed : Parse::NeedMore;
        }
        const QList<QByteArray> lines = buffer_.left(headerEnd).split('\n');
        const QList<QByteArray> statusLine = lines.constFirst().trimmed().split(' ');
        bool ok = false;
        // "HTTP/1.1 200 OK" splits into three words, and the second gives 200; a line with fewer
        // than two words gives status 0, which is rejected.
        const int status = statusLine.size() >= 2 ? statusLine.at(1).toInt(&ok) : 0;
        if (!statusLine.constFirst().startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
            *why = QStringLiteral("The reply is not an HTTP reply");
            return Parse::Malformed;
        }
        // An interim header block such as "100 Continue" is dropped, and the rest of the buffer is
        // parsed again as the reply.
        if (status < 200) {   // an interim reply: the real one follows
            buffer_.remove(0, headerEnd + separator);
            return parse(atEnd, reply, why);
        }
        QByteArray contentLength;
        bool chunked = false;
        // Cleared on each parse so that only the final reply's Location drives a redirect.
        location_.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                contentLength = value;
            else if (name == "transfer-encoding")
                chunked = value.toLower().contains("chunked");
            else if (name == "location")
                location_ = value;
        }
        reply->status = status;
        const QByteArray rest = buffer_.mid(headerEnd + separator);
        // These two statuses complete with no body, whatever the headers say.
        if (status == 204 || status == 304)
            return Parse::Complete;
        // Chunked transfer takes precedence over Content-Length.
        if (chunked)
            return dechunk(rest, atEnd, reply, why);
        if (!contentLength.isEmpty()) {
            const qint64 length = contentLength.toLongLong(&ok);
            if (!ok || length < 0) {
                *why = QStringLiteral("The reply's length is not a number");
                return Parse::Malformed;
            }
            // Bytes beyond Content-Length are ignored.
            if (rest.size() < length) {
                *why = QStringLiteral("The connection closed before the reply was complete");
                return atEnd ? Parse::Malformed : Parse::NeedMore;
            }
            reply->body = rest.left(length);
            return Parse::Complete;
        }
        // With neither a length nor chunking, the body is everything received until the peer
        // closes.
        if (!atEnd)
            return Parse::NeedMore;   // the body ends where the connection does
        reply->body = rest;
        return Parse::Complete;
    }

    // Decodes from the start of the body on every call. For example, "5\r\nhello\r\n0\r\n\r\n"
    // yields "hello", and the zero-size chunk completes the body; anything after that chunk is
    // ignored.
    static Parse dechunk(const QByteArray& data, bool atEnd, HttpFetcher::Reply* reply, QString* why)
    {
        *why = QStringLiteral("The connection closed before the reply was complete");
        QByteArray body;
        qsizetype at = 0;
        for (;;) {
            const qsizetype lineEnd = data.indexOf("\r\n", at);
            if (lineEnd < 0)
                return atEnd ? Parse::Malformed : Parse::NeedMore;
            QByteArray sizeText = data.mid(at, lineEnd - at);
            // Chunk extensions after ';' are dropped before the hexadecimal size is read.
            if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
                sizeText.truncate(semicolon);
            bool ok = false;
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                *why = QStringLiteral("The reply's pieces are malformed");
                return Parse::Malformed;
            }
            if (size == 0) {
                reply->body = body;
                return Parse::Complete;
            }
            at = lineEnd + 2;
            // A chunk counts as present only together with the CRLF that follows it.
            if (data.size() < at + size + 2)
                return atEnd ? Parse::Malformed : Parse::NeedMore;
            body += data.mid(at, size);
            at += size + 2;
        }
    }

    void fail(const QString& error)
    {
        // A failure yields status 0 and an empty body, so Reply::ok() is false.
        HttpFetcher::Reply reply;
        reply.error = error;
        finish(reply);
    }

    void finish(const HttpFetcher::Reply& reply)
    {
        if (finished_)
            return;
        finished_ = true;
        deadline_.stop();
        // The socket's signals are disconnected before abort, so abort cannot re-enter readMore or
        // fail.
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
        }
        // deleteLater defers the deletion to the event loop, so done_ still runs on a live object.
        deleteLater();
        done_(reply);
    }

    QList<QSslCertificate> trusted_;
    HttpFetcher::Done done_;
    QUrl url_;
    QSslSocket* socket_ = nullptr;
    QTimer deadline_;
    QByteArray buffer_;
    QByteArray location_;
    int redirects_ = 0;
    bool finished_ = false;
};

}  // namespace

HttpFetcher& HttpFetcher::instance()
{
    // install(nullptr) empties the slot, and the next call makes a new network fetcher.
    if (!slot())
        slot() = std::make_unique<NetworkHttpFetcher>();
    return *slot();
}

void HttpFetcher::install(std::unique_ptr<HttpFetcher> fetcher)
{
    slot() = std::move(fetcher);
}

void HttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    // The base version fetches synchronously and only defers delivery; the callback is skipped if
    // context is destroyed first.
    const Reply reply = get(url, timeoutMs);
    QTimer::singleShot(0, context, [done = std::move(done), reply] { done(reply); });
}

void NetworkHttpFetcher::addTrustedCertificates(const QList<QSslCertificate>& certificates)
{
    extraTrusted_ += certificates;
}

HttpFetcher::Reply NetworkHttpFetcher::get(const QUrl& url, int timeoutMs)
{
    Reply result;
    bool finished = false;
    QEventLoop loop;
    // The callback writes into get's locals, and get does not return until the callback has run.
    auto* request = new BoundedGet(extraTrusted_, timeoutMs, [&](const Reply& reply) {
        result = reply;
        finished = true;
        loop.quit();
    }, nullptr);
    request->start(url);
    // A quit issued before exec would be lost, so the loop is entered only while the request is
    // unfinished.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

void NetworkHttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    // A child of `context`: when the context goes, the request goes with it.
    auto* request = new BoundedGet(extraTrusted_, timeoutMs, std::move(done), context);
    request->start(url);
}
