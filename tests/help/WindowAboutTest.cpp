// The about box, shown through the scripted dialog service.

#include "help/Window_About.h"

#include "abacor_config.h"
#include "app/App.h"
#include "controls/LinkLabel.h"
#include "help_config.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogService.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class WindowAbout : public ::testing::Test {
protected:
    void SetUp() override { TestEnv::freshDatabase(); }
    ScriptedDialogService& dialogs = ScriptedDialogService::installNew();
};

TEST_F(WindowAbout, ShowsTheVersionAndTheLinks)
{
    bool seen = false;
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        auto& about = static_cast<Window_About&>(d);
        seen = true;
        EXPECT_EQ(about.size(), QSize(368, 222));
        EXPECT_EQ(about.minimumSize(), about.maximumSize());
        EXPECT_EQ(about.Label_Version->text(), QStringLiteral("Version 4.2.0"));
        EXPECT_EQ(about.Label7->text(), QStringLiteral("Abacor"));
        EXPECT_EQ(about.LinkLabel2->URL, QStringLiteral(ABACOR_WEBSITE_URL));
        EXPECT_EQ(about.LinkLabel3->URL, QStringLiteral(ABACOR_FAQ_URL));
        EXPECT_TRUE(about.LinkLabel1->URL.isEmpty());
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        about.grab().save(TestEnv::screenshotDir() + QStringLiteral("/help_about.png"));

        QTest::mouseClick(about.LinkLabel3, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(about.PushButton1, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    });
    Window_About::ShowModal();
    EXPECT_TRUE(seen);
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
    QPointer<Window_About> first = Window_About::instance();
    Window_About::ShowModal();
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(Window_About::instance(), nullptr);
    Window_About::ShowModal();
}

TEST_F(WindowAbout, CheckForUpdateStoresTheDateAndKeepsTheBoxOpen)
{
    auto clock = std::make_unique<ManualClock>();
    clock->wallClock = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
    Clock::install(std::move(clock));

    bool stillOpen = false;
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        auto& about = static_cast<Window_About&>(d);
        QTest::mouseClick(about.LinkLabel1, Qt::LeftButton, {}, QPoint(20, 10));
        stillOpen = about.isVisible();
    });
    Window_About::ShowModal();
    Clock::install(nullptr);

    EXPECT_EQ(App::instance().GetPrefs(QStringLiteral("UpdateLastChecked"), QString()), QStringLiteral("2026-03-09"));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dialogs.urlsOpened.isEmpty()) << "the link has no address of its own";
}

}  // namespace
