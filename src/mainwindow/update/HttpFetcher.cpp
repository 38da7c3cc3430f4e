#include "mainwindow/update/HttpFetcher.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

std::unique_ptr<HttpFetcher>& slot()
{
    static std::unique_ptr<HttpFetcher> fetcher;
    return fetcher;
}

// What a worker needs of one fetch, copied for its thread.
struct Request {
    QByteArray url;      // https, fully encoded
    QByteArray caFile;   // empty: the system's authorities
    int timeoutMs = HttpFetcher::kTimeoutMs;
};

// One transfer's reading state, touched by libcurl's callbacks on the
// worker thread only.
struct Transfer {
    const std::atomic<bool>* abandoned = nullptr;
    QByteArray body;
    qint64 replyBytes = 0;   // of the response being read: status line, headers and body
    bool tooLarge = false;

    // False once the response being read has passed the limit.
    bool take(size_t bytes)
    {
        replyBytes += qint64(bytes);
        tooLarge = replyBytes > HttpFetcher::kMaxReplyBytes;
        return !tooLarge;
    }
};

// Returning fewer bytes than handed over makes libcurl abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Every response, a proxy's or a redirect's included, starts with its
    // status line: the limit applies to each on its own.
    if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        transfer->replyBytes = 0;
        transfer->body.clear();
    }
    return transfer->take(bytes) ? bytes : 0;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer->take(bytes))
        return 0;
    transfer->body.append(data, qsizetype(bytes));
    return bytes;
}

// Called at least once a second while the transfer runs: a fetch nobody
// waits for any more stops here.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->abandoned->load() ? 1 : 0;
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One GET, start to end, on the calling (worker) thread.
HttpFetcher::Reply perform(const Request& request, const std::atomic<bool>& abandoned)
{
    HttpFetcher::Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("The network library did not start");
        return reply;
    }
    Transfer transfer;
    transfer.abandoned = &abandoned;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);   // signals belong to the program, not to a worker
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Abacor");
    // https only, on every hop: a redirect never leads to a weaker scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(HttpFetcher::kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!request.caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // No proxy option is set: libcurl takes https_proxy and no_proxy from
    // the environment.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    // A declared length over the limit ends the transfer before its body;
    // the callbacks count what arrives without one (chunked, or up to the
    // connection's end) and headers.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(HttpFetcher::kMaxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        reply.status = int(status);
        reply.body = transfer.body;
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        reply.error = QStringLiteral("The reply is larger than %1 bytes").arg(HttpFetcher::kMaxReplyBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        reply.error = QStringLiteral("No answer within %1 ms").arg(request.timeoutMs);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        reply.error = QStringLiteral("The reply leads to an address that is not https");
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        reply.error = QStringLiteral("More than %1 redirects").arg(HttpFetcher::kMaxRedirects);
    } else {
        reply.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)).trimmed();
    }
    return reply;
}

// What the user-interface thread and a fetch's worker share.
struct Handoff {
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    QObject* receiver = nullptr;   // under `mutex`; null once nobody waits
};

// Waits on the user-interface thread for one fetch's reply, as a child of
// the caller's context: when the context goes, the fetch is abandoned and
// its reply dropped.
class PendingFetch : public QObject {
public:
    PendingFetch(std::shared_ptr<Handoff> handoff, HttpFetcher::Done done, QObject* context)
        : QObject(context), mHandoff(std::move(handoff)), mDone(std::move(done))
    {
        std::lock_guard lock(mHandoff->mutex);
        mHandoff->receiver = this;
    }

    ~PendingFetch() override
    {
        std::lock_guard lock(mHandoff->mutex);
        mHandoff->receiver = nullptr;
        mHandoff->abandoned = true;
    }

    // Hands `reply` to this object's thread.  From any thread, while the
    // caller holds the handoff's mutex (so the object cannot go meanwhile);
    // an object destroyed before the event is delivered takes it along.
    static void post(QObject* receiver, const HttpFetcher::Reply& reply)
    {
        QMetaObject::invokeMethod(
            receiver, [receiver, reply] { static_cast<PendingFetch*>(receiver)->deliver(reply); },
            Qt::QueuedConnection);
    }

private:
    void deliver(const HttpFetcher::Reply& reply)
    {
        // `done` may destroy the context, and this object with it.
        const HttpFetcher::Done done = std::move(mDone);
        deleteLater();
        done(reply);
    }

    std::shared_ptr<Handoff> mHandoff;
    HttpFetcher::Done mDone;
};

}   // namespace

HttpFetcher& HttpFetcher::instance()
{
    if (!slot())
        slot() = std::make_unique<NetworkHttpFetcher>();
    return *slot();
}

void HttpFetcher::install(std::unique_ptr<HttpFetcher> fetcher) { slot() = std::move(fetcher); }

void HttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    const Reply reply = get(url, timeoutMs);
    QTimer::singleShot(0, context, [done = std::move(done), reply] { done(reply); });
}

HttpFetcher::Reply NetworkHttpFetcher::get(const QUrl& url, int timeoutMs)
{
    Reply result;
    bool finished = false;
    QEventLoop loop;
    {
        QObject context;
        getLater(
            url, &context,
            [&](const Reply& reply) {
                result = reply;
                finished = true;
                loop.quit();
            },
            timeoutMs);
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result;
}

void NetworkHttpFetcher::getLater(const QUrl& url, QObject* context, Done done, int timeoutMs)
{
    auto handoff = std::make_shared<Handoff>();
    auto* pending = new PendingFetch(handoff, std::move(done), context);
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        Reply refused;
        refused.error = QStringLiteral("Not an https address: ") + url.toDisplayString().left(80);
        PendingFetch::post(pending, refused);
        return;
    }
    initialiseOnce();
    Request request;
    request.url = url.toEncoded();
    request.caFile = mCaFile.toLocal8Bit();
    request.timeoutMs = timeoutMs;
    QThreadPool::globalInstance()->start([handoff, request] {
        const Reply reply = perform(request, handoff->abandoned);
        std::lock_guard lock(handoff->mutex);
        if (handoff->receiver)
            PendingFetch::post(handoff->receiver, reply);
    });
}
