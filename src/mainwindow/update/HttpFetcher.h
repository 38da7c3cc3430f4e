#pragma once

// One HTTPS GET: the update check's network seam.  HttpFetcher::instance()
// is a NetworkHttpFetcher until a test installs another.
//
// get() waits for the reply on the user-interface thread: while it runs, a
// local event loop keeps windows painting but delivers no user input, so no
// key or second request can run inside the first.  getLater() does not
// wait: the reply is handed over when it arrives.

#include "mainwindow/update/HttpModule.h"
#include "platform/Seam.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class NetworkHttpFetcher;
class QObject;

// instance() and install() (nullptr: the network one) come from Seam.
class HttpFetcher : public Seam<HttpFetcher, NetworkHttpFetcher> {
public:
    using Reply = HttpReply;
    using Done = std::function<void(const Reply&)>;

    static constexpr int kTimeoutMs = 5000;
    // The most a fetch may read, status lines and headers included, of all
    // its responses together (a proxy's, each redirect's, each interim
    // one's); a peer that sends more is cut off and the fetch fails.  The
    // version file is a few bytes long.
    static constexpr qint64 kMaxReplyBytes = 16 * 1024;
    // Redirects followed, each to an https address only.
    static constexpr int kMaxRedirects = 5;

    virtual ~HttpFetcher() = default;

    // Fetches `url`; returns once the reply is in, or `timeoutMs` after the
    // call on the program's clock (Clock.h), with a time-out error.
    virtual Reply get(const QUrl& url, int timeoutMs = kTimeoutMs) = 0;

    // Starts fetching `url` and returns at once.  `done` runs later, from
    // the event loop, unless `context` is destroyed first (the fetch is then
    // dropped).  This default fetches with get() and hands the reply over
    // from the event loop.
    virtual void getLater(const QUrl& url, QObject* context, Done done, int timeoutMs = kTimeoutMs);
};

// The real one, on libcurl in the HTTP module (HttpModule.h).  Each fetch
// runs on a worker thread of its own, which loads the module the first time,
// and hands its reply to the user-interface thread, which keeps the time-out:
// a fetch that runs into it is abandoned, and its worker stops soon after.
// Only https addresses are fetched, with the peer's certificate and host name
// checked; the proxy comes from the environment (https_proxy, no_proxy), as
// for other programs.
// A module that cannot be found or loaded fails the fetch, saying why.
class NetworkHttpFetcher : public HttpFetcher {
public:
    // For tests against a local server: trust the certificates in this PEM
    // file instead of the system's authorities.  Checks stay on.
    void setCertificateAuthorityFile(const QString& pemFile) { mCaFile = pemFile; }
    // For tests: look for the module in these files only, instead of
    // HttpModuleLoader::candidateFiles().
    void setModuleFiles(const QStringList& files) { mModuleFiles = files; }

    Reply get(const QUrl& url, int timeoutMs = kTimeoutMs) override;
    void getLater(const QUrl& url, QObject* context, Done done, int timeoutMs = kTimeoutMs) override;

private:
    QString mCaFile;
    QStringList mModuleFiles;
};
