// The about box, shown through the scripted dialog service.

#include "help/Window_About.h"
#include "Screenshot.h"
#include "help/Window_UpdateAvailable.h"

#include "abacor_config.h"
#include "app/App.h"
#include "app/Globals.h"
#include "controls/LinkLabel.h"
#include "help_config.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/Clock.h"
#include "mainwindow/update/HttpFetcher.h"
#include "ScriptedDialogService.h"

#include "TestEnv.h"
#include "WindowTestKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using WindowTestKit::control;

// Every test starts with the data folder in place, a fresh database and a main window link,
// because the update check goes through the main window.
class WindowAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder of a first start may not exist yet.
        QDir().mkpath(QFileInfo(App::defaultDatabasePath()).path());
        TestEnv::freshDatabase();
        // The update check runs on the main window, as in the program.
        Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    }
    // Deletes the main window a test may have made, so the next test builds its own.
    void TearDown() override { delete Window_Main::existing(); }
    // Made when the fixture is constructed, before SetUp. The tests queue one handler for each
    // dialog they expect, in the order the dialogs appear.
    ScriptedDialogService& dialogs = ScriptedDialogService::installNew();
};

TEST_F(WindowAbout, ShowsTheVersionAndTheLinks)
{
    bool seen = false;
    // The box is modal, so the test checks it and closes it from inside this handler. `seen`
    // proves that the handler ran at all.
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        auto& about = static_cast<Window_About&>(d);
        seen = true;
        EXPECT_EQ(about.size(), QSize(368, 222));
        // The same minimum and maximum size means the user cannot resize the box.
        EXPECT_EQ(about.minimumSize(), about.maximumSize());
        EXPECT_EQ(control<QLabel>(&about, "Label_Version")->text(), QStringLiteral("Version ") + App::ShortVersion());
        EXPECT_EQ(control<QLabel>(&about, "Label7")->text(), QStringLiteral("Abacor"));
        EXPECT_EQ(control<LinkLabel>(&about, "LinkLabel2")->URL, QStringLiteral(ABACOR_WEBSITE_URL));
        EXPECT_EQ(control<LinkLabel>(&about, "LinkLabel3")->URL, QStringLiteral(ABACOR_FAQ_URL));
        // LinkLabel1 starts the update check (see the last test), so it carries no address of its
        // own.
        EXPECT_TRUE(control<LinkLabel>(&about, "LinkLabel1")->URL.isEmpty());
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        WindowTestKit::screenshot(&about, QStringLiteral("help_about"));

        // The click lands inside the link text. The scripted dialog service records the address in
        // `urlsOpened` and does not open a browser.
        QTest::mouseClick(control<LinkLabel>(&about, "LinkLabel3"), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(control<QPushButton>(&about, "PushButton1"), Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    });
    Window_About::ShowModal();
    EXPECT_TRUE(seen);
    // `dialogsShown` holds the titles of the dialogs that were shown, so exactly one box appeared.
    EXPECT_EQ(dialogs.dialogsShown, QStringList{QStringLiteral("About Abacor")});
    EXPECT_EQ(dialogs.urlsOpened, QList<QUrl>{QUrl(QStringLiteral(ABACOR_FAQ_URL))});
}

TEST_F(WindowAbout, ReturnAndEscapeCloseIt)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool closed = false;
        dialogs.dialogHandlers.push_back([&](QDialog& d) {
            QTest::keyClick(&d, key);
            closed = !d.isVisible();
        });
        Window_About::ShowModal();
        EXPECT_TRUE(closed) << key;
    }
}

TEST_F(WindowAbout, ClosingEndsTheBoxAndTheNextOneIsNew)
{
    // Taken before the box is shown. After it closes, the guarded pointer is null, which shows
    // that the box was deleted and not kept hidden.
    QPointer<Window_About> first = &Window_About::instance();
    Window_About::ShowModal();
    EXPECT_TRUE(first.isNull());
    // `instance()` then has to build a new box, and that box can be shown again.
    EXPECT_NE(&Window_About::instance(), first.data());
    Window_About::ShowModal();
}

// Answers the update check without a network: a fixed reply, counted.
class FixedFetcher : public HttpFetcher {
public:
    // `calls` points to a counter the test owns, so the counter must outlive the fetcher.
    FixedFetcher(int status, QByteArray body, int* calls) : mStatus(status), mBody(std::move(body)), mCalls(calls) {}
    Reply get(const QUrl&, int) override
    {
        ++*mCalls;
        Reply r;
        r.status = mStatus;
        r.body = mBody;
        // Status 0 stands for no reply at all, so it comes with an error text.
        if (mStatus == 0)
            r.error = QStringLiteral("Host not found");
        return r;
    }

private:
    int mStatus;
    QByteArray mBody;
    int* mCalls;
};

TEST_F(WindowAbout, CheckForUpdateStoresTheDateRunsTheCheckAndKeepsTheBoxOpen)
{
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        const char* shownLabel;   // the update window's stable version, or nullptr for a notice
    };
    // In the second row the body holds two version codes. The first decodes to "4.3.0", which the
    // update window must show. The first row has no reply, so a notice is expected and no version
    // is shown.
    const Row rows[] = {
        {"no network", 0, QByteArray(), nullptr},
        {"newer release", 200, "040300300,040300203", "4.3.0"},
    };
    auto clock = std::make_unique<ManualClock>();
    // A fixed wall clock makes the stored check date known in advance.
    clock->wallClock = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
    Clock::install(std::move(clock));

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int fetches = 0;
        HttpFetcher::install(std::make_unique<FixedFetcher>(r.status, r.body, &fetches));
        dialogs.dialogsShown.clear();
        // An old stored date, set again on every row, so the test can see the check overwrite it.
        App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"), QStringLiteral("2000-01-01"));

        bool stillOpen = false;
        QString shownVersion;
        dialogs.dialogHandlers.push_back([&](QDialog& d) {
            auto& about = static_cast<Window_About&>(d);
            // Two presses, and the box has to stay open after each one.
            for (int press = 0; press < 2; ++press) {
                QTest::mouseClick(control<LinkLabel>(&about, "LinkLabel1"), Qt::LeftButton, {}, QPoint(20, 10));
                EXPECT_TRUE(about.isVisible());
            }
            stillOpen = about.isVisible();
        });
        // One handler for each check's report, whether it is the update window or a notice.
        // Accepting the report closes it and lets the press return.
        for (int check = 0; check < 2; ++check) {
            dialogs.dialogHandlers.push_back([&](QDialog& d) {
                // The date is stored before the check reports.
                EXPECT_EQ(App::instance().GetPrefs(QStringLiteral("UpdateLastChecked"), QString()),
                          QStringLiteral("2026-03-09"));
                if (auto* update = qobject_cast<Window_UpdateAvailable*>(&d))
                    shownVersion = control<QLabel>(update, "Label_AvailableVersion")->text();
                d.accept();
            });
        }
        Window_About::ShowModal();

        EXPECT_TRUE(stillOpen);
        // Two fetches show that the second press did not reuse the first result.
        EXPECT_EQ(fetches, 2) << "each press runs a whole check";
        EXPECT_EQ(dialogs.dialogsShown, (QStringList{"About Abacor", "Abacor Online Update", "Abacor Online Update"}));
        EXPECT_EQ(shownVersion, r.shownLabel ? QString::fromLatin1(r.shownLabel) : QString());
        EXPECT_TRUE(dialogs.urlsOpened.isEmpty()) << "the link has no address of its own";
        EXPECT_TRUE(dialogs.messageBoxes.isEmpty()) << dialogs.messageBoxes.join(QLatin1Char('\n')).toStdString();
    }
    // Removes the fake fetcher and clock so that later tests use the real ones.
    HttpFetcher::install(nullptr);
    Clock::install(nullptr);
}

}   // namespace
