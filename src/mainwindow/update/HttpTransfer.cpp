// The HTTP module: one HTTPS GET on libcurl, run on the caller's (worker)
// thread.  Only https addresses are fetched, on every hop, with the peer's
// certificate and host name checked; the proxy comes from the environment
// (https_proxy, no_proxy), as for other programs.  The program loads this
// module only when it fetches, so libcurl and its TLS libraries stay out of
// a start that fetches nothing.

#include "mainwindow/update/HttpModule.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

// One transfer's reading state, touched by libcurl's callbacks on the
// worker thread only.
struct Transfer {
    const std::atomic<bool>* abandoned = nullptr;
    qint64 maxReplyBytes = 0;
    QByteArray body;
    // Everything read so far: every response's status line and headers (a
    // proxy's, a redirect's, each interim "100 Continue") and the body.  One
    // count for the whole transfer, so no reply a server sends starts it
    // again.
    qint64 replyBytes = 0;
    bool tooLarge = false;

    // False once the transfer has passed the limit.
    bool take(size_t bytes)
    {
        replyBytes += qint64(bytes);
        tooLarge = replyBytes > maxReplyBytes;
        return !tooLarge;
    }
};

// Returning fewer bytes than handed over makes libcurl abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A new response starts: a body read before it was not the reply's.
    if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        transfer->body.clear();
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

}   // namespace

extern "C" Q_DECL_EXPORT void abacor_http_get_2(const HttpModule::Request& request, const std::atomic<bool>& abandoned,
                                                HttpReply& reply)
{
    reply = HttpReply();
    initialiseOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("The network library did not start");
        return;
    }
    Transfer transfer;
    transfer.abandoned = &abandoned;
    transfer.maxReplyBytes = request.maxReplyBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);   // signals belong to the program, not to a worker
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Abacor");
    // https only, on every hop: a redirect never leads to a weaker scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!request.caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // No proxy option is set: libcurl takes https_proxy and no_proxy from
    // the environment.  No time limit either: the fetcher keeps it, and
    // abandons the transfer when it runs out (onProgress).
    // A declared length over the limit ends the transfer before its body;
    // the callbacks count what arrives without one (chunked, or up to the
    // connection's end) and headers.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxReplyBytes));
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
        reply.error = QStringLiteral("The reply is larger than %1 bytes").arg(request.maxReplyBytes);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        reply.error = QStringLiteral("The reply leads to an address that is not https");
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        reply.error = QStringLiteral("More than %1 redirects").arg(request.maxRedirects);
    } else {
        reply.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)).trimmed();
    }
}
