#pragma once

// One HTTPS GET, waited for on the user-interface thread: the update check's
// network seam.  HttpFetcher::instance() is a NetworkHttpFetcher until a test
// installs another.  While a request runs, a local event loop keeps windows
// painting but delivers no user input, so no key or second request can run
// inside the first.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

class HttpFetcher {
public:
    struct Reply {
        int status = 0;       // the HTTP status, 0 when none arrived
        QByteArray body;
        QString error;        // empty when the transfer itself succeeded
        // A complete reply with status 200.
        bool ok() const { return error.isEmpty() && status == 200; }
    };

    static constexpr int kTimeoutMs = 5000;

    virtual ~HttpFetcher() = default;
    static HttpFetcher& instance();
    static void install(std::unique_ptr<HttpFetcher> fetcher);   // nullptr: the network one

    // Fetches `url`; returns within `timeoutMs` (a time-out is an error).
    virtual Reply get(const QUrl& url, int timeoutMs = kTimeoutMs) = 0;
};

class NetworkHttpFetcher : public HttpFetcher {
public:
    // Certificates trusted in addition to the system's (tests trust their
    // own local server this way).  Certificate checks always stay on.
    void addTrustedCertificates(const QList<QSslCertificate>& certificates);

    Reply get(const QUrl& url, int timeoutMs = kTimeoutMs) override;

private:
    QList<QSslCertificate> extraTrusted_;
};
