#include "platform/HttpFetcher.h"

#include "LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QTest>

namespace {

class HttpFetcherTest : public ::testing::Test {
protected:
    // When no certificate can be made or no port opened, the test is skipped rather than failed.
    void SetUp() override
    {
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        // Without this the fetcher refuses the self-signed certificate, as
        // UntrustedCertificateIsRefused shows.
        fetcher.addTrustedCertificates({server.certificate()});
    }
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
    // Four cases made four requests, so no failed status was retried.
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

TEST_F(HttpFetcherTest, NoAnswerEndsAtTheTimeOut)
{
    server.answer = false;
    QElapsedTimer clock;
    clock.start();
    // The 400 ms limit ends the wait; the check for at least 350 ms allows for timer slack, and
    // exactly one request was made.
    const HttpFetcher::Reply reply = fetcher.get(server.url(), 400);
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_EQ(server.requests, 1);
}

// A hostile server sending without end is cut off at the reply limit, well
// within the time limit, and the fetch fails.
TEST_F(HttpFetcherTest, AnEndlessReplyIsCutOffAtTheLimit)
{
    // The server floods first the body and then the headers; in both cases the fetch fails with an
    // empty body and an error mentioning the size limit.
    for (auto flood : {LocalHttpsServer::Flood::Body, LocalHttpsServer::Flood::Headers}) {
        server.flood = flood;
        const HttpFetcher::Reply reply = fetcher.get(server.url());
        EXPECT_FALSE(reply.ok());
        EXPECT_TRUE(reply.body.isEmpty());
        EXPECT_TRUE(reply.error.contains(QStringLiteral("larger than"))) << reply.error.toStdString();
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
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(done);
    EXPECT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.body, QByteArray("040200301,040200301"));

    // A context gone before the reply drops it.
    server.answer = false;
    bool called = false;
    {
        QObject gone;
        // The context is destroyed as the block ends, before any reply. The server never answers,
        // so the 300 ms limit passes within the 500 ms wait, and the callback still must not run.
        fetcher.getLater(server.url(), &gone, [&](const HttpFetcher::Reply&) { called = true; }, 300);
    }
    QTest::qWait(500);
    EXPECT_FALSE(called);
}

TEST(HttpFetcher, UnreachableHostIsAnError)
{
    NetworkHttpFetcher fetcher;
    const HttpFetcher::Reply reply = fetcher.get(QUrl(QStringLiteral("https://127.0.0.1:1/versions/Abacor.ver")), 2000);
    EXPECT_FALSE(reply.ok());
    // Port 1 on loopback refuses the connection, so there is no HTTP reply and the status stays 0.
    EXPECT_EQ(reply.status, 0);
}

}  // namespace
