#include "mainwindow/update/HttpFetcher.h"
#include "mainwindow/update/HttpModuleLoader.h"

#include "platform/Clock.h"

#include "LocalConnectProxy.h"
#include "LocalHttpsServer.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace {

// Sets an environment variable (or removes it: nullopt) until the end of
// the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : mName(name)
    {
        if (qEnvironmentVariableIsSet(name))
            mOld = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            qputenv(mName, *mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    std::optional<QByteArray> mOld;
};

// While it lives, time-outs run on a manual clock: a fetch runs into its
// time-out only when the test moves the clock on, however long the machine
// takes.
struct ScopedManualClock {
    ManualClock& clock = ManualClock::installNew();
    ScopedManualClock() = default;
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ~ScopedManualClock() { Clock::install(nullptr); }
};

class HttpFetcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        fetcher.setCertificateAuthorityFile(server.certificateFile());
    }
    ScopedManualClock manual;
    ManualClock* clock = &manual.clock;
    LocalHttpsServer server;
    NetworkHttpFetcher fetcher;
};

TEST_F(HttpFetcherTest, RepliesCarryStatusAndBody)
{
    const struct {
        int status;
        QByteArray body;
        bool ok;
    } cases[] = {
        {200, "040200301,040200301", true},
        {200, "", true},
        {404, "Not Found", false},
        {500, "oops", false},
    };
    for (const auto& c : cases) {
        server.status = c.status;
        server.body = c.body;
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_EQ(reply.status, c.status) << c.status;
        EXPECT_EQ(reply.ok(), c.ok) << c.status << " " << reply.error.toStdString();
        if (c.ok) {
            EXPECT_EQ(reply.body, c.body);
        }
    }
    EXPECT_EQ(server.requests, 4);
}

TEST_F(HttpFetcherTest, UntrustedCertificateIsRefused)
{
    server.body = "040200301,040200301";
    NetworkHttpFetcher strict;   // trusts only the system's authorities
    const HttpFetcher::Reply reply = strict.get(server.url());
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.error.isEmpty());
}

// A server that takes the request and never answers: the fetch ends when
// its time-out falls due, not before, with an error; its worker stops.
TEST_F(HttpFetcherTest, NoAnswerEndsAtTheTimeOut)
{
    server.answer = false;
    QObject context;
    std::optional<HttpFetcher::Reply> got;
    fetcher.getLater(
        server.url(), &context, [&](const HttpFetcher::Reply& reply) { got = reply; }, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests == 1; }, TestEnv::kPatienceMs));
    clock->advanceMs(399);
    QCoreApplication::processEvents();
    EXPECT_FALSE(got) << "ended before its time-out";
    clock->advanceMs(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, TestEnv::kPatienceMs));
    EXPECT_FALSE(got->ok());
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->error.toStdString(), "No answer within 400 ms");
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(TestEnv::kPatienceMs)) << "the worker stops";
    EXPECT_EQ(server.requests, 1);
}

// The waiting fetch returns at its time-out too: here the clock moves on,
// from the wait's own event loop, once the request has reached the server.
TEST_F(HttpFetcherTest, AWaitingFetchReturnsAtTheTimeOut)
{
    server.answer = false;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (server.requests == 1) {
            mover.stop();
            clock->advanceMs(400);
        }
    });
    mover.start(10);
    const HttpFetcher::Reply reply = fetcher.get(server.url(), 400);
    EXPECT_FALSE(mover.isActive()) << "returned before the request reached the server";
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.error.toStdString(), "No answer within 400 ms");
}

// The time-out counts on the program's clock, not on how long the machine
// takes: with the clock standing still, even a 1 ms limit waits for the
// reply.
TEST_F(HttpFetcherTest, TheTimeOutRunsOnTheProgramsClock)
{
    server.body = "040200301,040200301";
    const HttpFetcher::Reply reply = fetcher.get(server.url(), 1);
    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.body, server.body);
}

// A hostile server sending without end is cut off at the reply limit, well
// within the time limit, and the fetch fails.  The limit holds for the whole
// transfer: lines that look like a new response's status line, or one
// interim response after another, do not start the count again.
TEST_F(HttpFetcherTest, AnEndlessReplyIsCutOffAtTheLimit)
{
    using Flood = LocalHttpsServer::Flood;
    const struct {
        const char* name;
        Flood flood;
    } cases[] = {
        {"body", Flood::Body},
        {"headers", Flood::Headers},
        {"status lines among the headers", Flood::StatusLines},
        {"100 Continue responses", Flood::Continues},
    };
    for (const auto& c : cases) {
        server.flood = c.flood;
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_FALSE(reply.ok()) << c.name;
        EXPECT_TRUE(reply.body.isEmpty()) << c.name;
        // Cut off by the limit, not by the time-out.
        EXPECT_TRUE(reply.error.contains(QStringLiteral("larger than"))) << c.name << ": " << reply.error.toStdString();
    }
}

// Whatever the way the reply comes, more than the limit is refused: with a
// declared length before any of the body is read, in chunks (no length
// declared) once the limit is passed.  Chunk sizes no number can hold fail
// cleanly.
TEST_F(HttpFetcherTest, AReplyOverTheLimitIsRefused)
{
    enum Outcome { Ok, TooLarge, Fails };
    const QByteArray under(HttpFetcher::kMaxReplyBytes - 1024, '7');
    const QByteArray over(HttpFetcher::kMaxReplyBytes + 4096, '7');
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const struct {
        const char* name;
        bool chunked;
        QByteArray body;
        QByteArray raw;
        Outcome outcome;
    } cases[] = {
        {"declared, under", false, under, {}, Ok},
        {"declared, over", false, over, {}, TooLarge},
        {"declared 1 MB, 5 bytes sent", false, {}, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nshort", TooLarge},
        {"chunked, under", true, under, {}, Ok},
        {"chunked, over", true, over, {}, TooLarge},
        {"chunk of 2^63 - 1", false, {}, chunkedHead + "7fffffffffffffff\r\n" + QByteArray(20000, 'x'), TooLarge},
        {"chunk of 2^64 - 1", false, {}, chunkedHead + "ffffffffffffffff\r\n" + QByteArray(100, 'x'), Fails},
        {"chunk of 2^68", false, {}, chunkedHead + "100000000000000000\r\nxx\r\n0\r\n\r\n", Fails},
    };
    for (const auto& c : cases) {
        server.chunked = c.chunked;
        server.body = c.body;
        server.raw = c.raw;
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_EQ(reply.ok(), c.outcome == Ok) << c.name << ": " << reply.error.toStdString();
        if (c.outcome == Ok) {
            EXPECT_EQ(reply.body, c.body) << c.name;
            continue;
        }
        EXPECT_TRUE(reply.body.isEmpty()) << c.name;
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        EXPECT_EQ(reply.error.contains(QStringLiteral("larger than")), c.outcome == TooLarge)
            << c.name << ": " << reply.error.toStdString();
    }
}

// Redirects are followed up to five times, to https addresses only: a
// plain http address is never contacted, whether asked for or led to.
TEST_F(HttpFetcherTest, RedirectsStayOnHttps)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QUrl plainUrl(QStringLiteral("http://127.0.0.1:%1/versions/Abacor.ver").arg(plain.serverPort()));
    const QByteArray toPlain = "HTTP/1.1 302 Found\r\nLocation: " + plainUrl.toEncoded() +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const struct {
        const char* name;
        int redirects;
        QByteArray raw;
        bool askPlain;
        bool ok;
    } cases[] = {
        {"five https redirects", 5, {}, false, true},   {"six https redirects", 6, {}, false, false},
        {"redirect to http", 0, toPlain, false, false}, {"https, then http", 2, toPlain, false, false},
        {"http asked for", 0, {}, true, false},
    };
    server.body = "040200301,040200301";
    for (const auto& c : cases) {
        server.redirects = c.redirects;
        server.raw = c.raw;
        server.requests = 0;
        const HttpFetcher::Reply reply = fetcher.get(c.askPlain ? plainUrl : server.url());
        EXPECT_EQ(reply.ok(), c.ok) << c.name << ": " << reply.error.toStdString();
        if (c.ok) {
            EXPECT_EQ(reply.body, server.body) << c.name;
            EXPECT_EQ(server.requests, c.redirects + 1) << c.name;
        } else {
            EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(plain.hasPendingConnections()) << c.name;
    }
}

// The proxy comes from the environment: https_proxy sends the fetch
// through a tunnel, no_proxy exempts the addresses it lists.
TEST_F(HttpFetcherTest, TheProxyComesFromTheEnvironment)
{
    LocalConnectProxy proxy;
    ASSERT_TRUE(proxy.start());
    server.body = "040200301,040200301";
    const QByteArray tunnel = "CONNECT 127.0.0.1:" + QByteArray::number(server.serverPort()) + " HTTP/1.1";
    const struct {
        const char* name;
        QByteArray noProxy;
        QList<QByteArray> connects;
    } cases[] = {
        {"through the proxy", "", {tunnel}},
        {"exempt by no_proxy", "localhost,127.0.0.1", {}},
    };
    for (const auto& c : cases) {
        proxy.connects.clear();
        ScopedEnv httpsProxy("https_proxy", proxy.address());
        ScopedEnv noProxy("no_proxy", c.noProxy);
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_TRUE(reply.ok()) << c.name << ": " << reply.error.toStdString();
        EXPECT_EQ(reply.body, server.body) << c.name;
        EXPECT_EQ(proxy.connects, c.connects) << c.name;
    }
}

TEST_F(HttpFetcherTest, ALaterFetchHandsTheReplyOverFromTheEventLoop)
{
    server.body = "040200301,040200301";
    QObject context;
    HttpFetcher::Reply got;
    bool done = false;
    fetcher.getLater(server.url(), &context, [&](const HttpFetcher::Reply& reply) {
        got = reply;
        done = true;
    });
    EXPECT_FALSE(done) << "getLater returns before the reply";
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, TestEnv::kPatienceMs));
    EXPECT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.body, QByteArray("040200301,040200301"));

    // A context gone before the reply drops it.
    server.answer = false;
    bool called = false;
    {
        QObject gone;
        fetcher.getLater(server.url(), &gone, [&](const HttpFetcher::Reply&) { called = true; });
    }
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(TestEnv::kPatienceMs)) << "the fetch ends";
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// The HTTP module is looked for in order: the first that loads and is of
// this build does the fetch.  When none does, the fetch fails and says why.
TEST_F(HttpFetcherTest, TheFetchNeedsAModuleOfThisBuild)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone/abacor_http.so"));
    const QString notALibrary = dir.filePath(QStringLiteral("abacor_http.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    const QString otherBuild = QStringLiteral(OTHER_BUILD_MODULE);
    const QString good = HttpModuleLoader::candidateFiles(QString()).constFirst();
    const struct {
        const char* name;
        QStringList files;
        const char* error;   // what the failure says; nullptr: the fetch works
    } cases[] = {
        {"missing", {missing}, "is missing"},
        {"not a library", {notALibrary}, "could not be loaded"},
        {"another build's", {otherBuild}, "another build"},
        {"the first that works", {missing, notALibrary, otherBuild, good}, nullptr},
    };
    server.body = "040200301,040200301";
    for (const auto& c : cases) {
        server.requests = 0;
        fetcher.setModuleFiles(c.files);
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_EQ(reply.ok(), c.error == nullptr) << c.name << ": " << reply.error.toStdString();
        EXPECT_EQ(server.requests, c.error ? 0 : 1) << c.name;
        if (c.error) {
            EXPECT_TRUE(reply.error.contains(QLatin1String(c.error))) << c.name << ": " << reply.error.toStdString();
        }
    }
}

TEST(HttpFetcher, UnreachableHostIsAnError)
{
    const ScopedManualClock manual;
    NetworkHttpFetcher fetcher;
    const HttpFetcher::Reply reply = fetcher.get(QUrl(QStringLiteral("https://127.0.0.1:1/versions/Abacor.ver")));
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 0);
}

}   // namespace
