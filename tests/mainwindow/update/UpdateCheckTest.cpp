#include "TapeWindowFixture.h"

#include "LocalHttpsServer.h"
#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "abacor_config.h"
#include "app/App.h"
#include "help/Window_UpdateAvailable.h"
#include "mainwindow/update/HttpFetcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTest>


using WindowTestKit::control;

namespace {

// The real network fetcher, sent to the test's server whatever the URL.
// Its time-outs run on the fixture's manual clock: a check runs into one
// only when a test moves the clock on.
class LocalFetcher : public HttpFetcher {
public:
    NetworkHttpFetcher network;
    QUrl target;
    QList<QUrl> asked;
    int waited = 0;   // fetches that held the caller
    int later = 0;    // fetches that did not
    Reply get(const QUrl& url, int timeoutMs) override
    {
        asked << url;
        ++waited;
        return network.get(target, timeoutMs);
    }
    void getLater(const QUrl& url, QObject* context, Done done, int timeoutMs) override
    {
        asked << url;
        ++later;
        network.getLater(target, context, std::move(done), timeoutMs);
    }
};

class UpdateCheck : public TapeWindow {
protected:
    void SetUp() override
    {
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        TapeWindow::SetUp();
        auto f = std::make_unique<LocalFetcher>();
        fetcher = f.get();
        fetcher->network.setCertificateAuthorityFile(server.certificateFile());
        fetcher->target = server.url();
        HttpFetcher::install(std::move(f));
    }
    void TearDown() override
    {
        HttpFetcher::install(nullptr);
        TapeWindow::TearDown();
    }
    // Records the next dialog: a notice as "title|message", the update
    // window as "update|<stable>|<prerelease>".
    void expectDialog()
    {
        dialogs->dialogHandlers.push_back([this](QDialog& d) {
            if (auto* update = qobject_cast<Window_UpdateAvailable*>(&d)) {
                seen << QStringLiteral("update|%1|%2")
                            .arg(control<QLabel>(update, "Label_AvailableVersion")->text(),
                                 control<QLabel>(update, "Label_AvailableBeta")->text());
            } else {
                const QLabel* message = d.findChild<QLabel*>(QStringLiteral("Label_Message"));
                seen << d.windowTitle() + QLatin1Char('|') + (message ? message->text() : QString());
            }
            d.accept();
        });
    }

    LocalHttpsServer server;
    LocalFetcher* fetcher = nullptr;
    QStringList seen;
};

const QString kLatest = QStringLiteral("Abacor Online Update|You have the latest update!");
const QString kNoContact = QStringLiteral(
    "Abacor Online Update|Not able to communicate with Veldrane's website at the moment.  Please try again later.");

TEST_F(UpdateCheck, OutcomesOfTheVersionFile)
{
    const struct {
        int status;
        QByteArray body;
        QString withMessages;   // what a check with messages shows
        QString silent;         // what a silent check shows ("" nothing)
    } cases[] = {
        {200, "040200301,040200301", kLatest, QString()},
        {200, "040100301,040100301", kLatest, QString()},
        {200, "040300301,", QStringLiteral("update|4.3.0|"), QStringLiteral("update|4.3.0|")},
        {200, "040300301", QStringLiteral("update|4.3.0|"), QStringLiteral("update|4.3.0|")},
        {200, "040200301,040300102\r\n", QStringLiteral("update|4.2.0|4.3.0 (Alpha 2)"),
         QStringLiteral("update|4.2.0|4.3.0 (Alpha 2)")},
        {404, "Not Found", kNoContact, QString()},
        {200, "Not Found", kNoContact, QString()},
        {200, "0402003010402003010402", kNoContact, QString()},
        {200, "", kNoContact, QString()},
    };
    for (const auto& c : cases) {
        server.status = c.status;
        server.body = c.body;
        for (bool showMessages : {true, false}) {
            seen.clear();
            dialogs->dialogHandlers.clear();
            expectDialog();
            w->CheckForUpdate(showMessages);
            const QString expected = showMessages ? c.withMessages : c.silent;
            EXPECT_EQ(seen, expected.isEmpty() ? QStringList() : QStringList{expected})
                << c.status << " " << c.body.toStdString() << " messages=" << showMessages;
        }
    }
    EXPECT_EQ(fetcher->asked.constFirst(), QUrl(QStringLiteral(ABACOR_UPDATE_URL)));
}

// The check waits five seconds on the program's clock.  The clock moves on
// here from the wait's own event loop once the request has reached the
// server: 4999 ms, then a millisecond at a time until the notice comes.
TEST_F(UpdateCheck, NoAnswerWithinFiveSecondsCannotCommunicate)
{
    server.answer = false;
    expectDialog();
    const std::int64_t start = clock->micros;
    // Once the request is out, the clock goes to 4,999 ms, then to 5,000,
    // and stops there: a check that gives up early ends at 4,999, one that
    // holds on past its time-out is moved an hour on (after a patience that
    // is only there so that it fails rather than hangs) and ends there.
    QDeadlineTimer stuck = QDeadlineTimer::Forever;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (server.requests != 1)
            return;
        const std::int64_t waitedMs = (clock->micros - start) / 1000;
        if (waitedMs < 4999)
            clock->advanceMs(4999);
        else if (waitedMs == 4999)
            clock->advanceMs(1);
        else if (stuck.isForever())
            stuck.setRemainingTime(TestEnv::kPatienceMs);
        else if (stuck.hasExpired())
            clock->advanceMs(3'600'000);
    });
    mover.start(10);
    w->CheckForUpdate(true);
    mover.stop();
    EXPECT_EQ((clock->micros - start) / 1000, 5000);
    EXPECT_EQ(seen, QStringList{kNoContact});
    EXPECT_EQ(server.requests, 1);
}

TEST_F(UpdateCheck, ClosingTheWindowWhileWaitingEndsTheCheckSafely)
{
    // The wait keeps the window painting, so its close box still works.  The
    // handlers that started the check return on a live window, no notice
    // follows, and the window is deleted afterwards like any closed one.
    server.answer = false;
    expectDialog();
    const QPointer<Window_Main> window(w);
    // Closed once the request has reached the server, while the check waits;
    // the wait then runs into its time-out.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, w, [this, &closer] {
        if (server.requests == 1) {
            closer.stop();
            w->close();
            clock->advanceMs(HttpFetcher::kTimeoutMs);
        }
    });
    closer.start();
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Check for Update"));
    EXPECT_FALSE(closer.isActive()) << "the check ended before the request reached the server";
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(Window_Main::existing(), nullptr);
    EXPECT_TRUE(seen.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The HTTP module gone from the installation: a check that cannot
// communicate, in both modes, and the window carries on.
TEST_F(UpdateCheck, AMissingHttpModuleCannotCommunicate)
{
    QTemporaryDir empty;
    fetcher->network.setModuleFiles({empty.filePath(QStringLiteral("abacor_http.so"))});
    server.body = "040300301,";
    for (const bool showMessages : {true, false}) {
        seen.clear();
        expectDialog();
        w->CheckForUpdate(showMessages);
        EXPECT_EQ(seen, showMessages ? QStringList{kNoContact} : QStringList()) << showMessages;
    }
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(UpdateCheck, AnEndlessReplyCannotCommunicate)
{
    server.flood = LocalHttpsServer::Flood::Body;
    expectDialog();
    w->CheckForUpdate(true);
    EXPECT_EQ(seen, QStringList{kNoContact});
}

// The silent check at start-up: the window opens without waiting for the
// server; a reply is handled when it comes, and dropped once the window
// has closed.
TEST_F(UpdateCheck, TheStartUpCheckDoesNotHoldTheWindow)
{
    auto reopen = [this] {
        MainWindowTestEnv::closeMainWindow();
        App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("True"));
        App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"), QStringLiteral("2000-01-01"));
        fetcher->waited = fetcher->later = 0;
        w = &Window_Main::instance();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(fetcher->waited, 0);
        EXPECT_EQ(fetcher->later, 1);
        EXPECT_EQ(pref(QStringLiteral("UpdateLastChecked")), clock->now().date().toString(Qt::ISODate));
    };

    // No answer: nothing is shown, and a window closed meanwhile drops the check.
    server.answer = false;
    expectDialog();
    reopen();
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.requests == 1; }, TestEnv::kPatienceMs));
    EXPECT_TRUE(seen.isEmpty());
    MainWindowTestEnv::closeMainWindow();
    // The fetch, abandoned with the window, ends; nothing follows it.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(TestEnv::kPatienceMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty());

    // A newer release: the update window follows once the reply is in.
    server.answer = true;
    server.body = "040300301,";
    reopen();
    EXPECT_TRUE(seen.isEmpty()) << "not before the reply";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !seen.isEmpty(); }, TestEnv::kPatienceMs));
    EXPECT_EQ(seen, QStringList{QStringLiteral("update|4.3.0|")});
}

TEST_F(UpdateCheck, MenuItemRecordsTheDayThenChecks)
{
    server.body = "040200301,040200301";
    clock->wallClock = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
    for (const QString& pop : {QStringLiteral("menu bar"), QStringLiteral("help pop-up")}) {
        seen.clear();
        App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"), QStringLiteral("2000-01-01"));
        expectDialog();
        if (pop == QStringLiteral("menu bar"))
            control<QAction>(w, "UpdateItem")->trigger();
        else
            choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Check for Update"));
        EXPECT_EQ(pref(QStringLiteral("UpdateLastChecked")), QStringLiteral("2026-03-09")) << pop.toStdString();
        EXPECT_EQ(seen, QStringList{kLatest}) << pop.toStdString();
    }
}

}   // namespace
