#pragma once

// What the program and its HTTP module hand each other.
//
// The module (abacor_http, the only code that sees libcurl) is a shared
// library of its own that the network fetcher loads when it first fetches,
// on the fetch's worker thread: a start without an update check maps no HTTP
// or TLS library at all.  Both sides are built from this header.  The entry
// point's name carries a number, raised whenever Request or HttpReply
// change, so that a module left over from another build is refused rather
// than called.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <type_traits>

// One fetch's outcome.
struct HttpReply {
    int status = 0;   // the HTTP status, 0 when none arrived
    QByteArray body;
    QString error;   // empty when the transfer itself succeeded
    // A complete reply with status 200.
    bool ok() const { return error.isEmpty() && status == 200; }
};

namespace HttpModule {

// One GET, with every limit the caller sets but the time: the fetcher
// keeps the time-out itself and abandons a fetch that runs into it.
struct Request {
    QByteArray url;             // https, fully encoded
    QByteArray caFile;          // empty: the system's authorities
    qint64 maxReplyBytes = 0;   // status lines, headers and body, every response together
    int maxRedirects = 0;
};

// Performs `request` on the calling thread and fills `reply`; gives up soon
// after `abandoned` is set.
using GetFunction = void (*)(const Request& request, const std::atomic<bool>& abandoned, HttpReply& reply);

// The entry point, by name.
inline constexpr char kEntryPoint[] = "abacor_http_get_2";

}   // namespace HttpModule

extern "C" void abacor_http_get_2(const HttpModule::Request& request, const std::atomic<bool>& abandoned,
                                  HttpReply& reply);
static_assert(std::is_same_v<decltype(&abacor_http_get_2), HttpModule::GetFunction>);
