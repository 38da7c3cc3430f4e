// The update-available window, filled from the version file's codes and
// shown through the scripted dialog service.

#include "help/Window_UpdateAvailable.h"
#include "Screenshot.h"

#include "abacor_config.h"
#include "app/App.h"
#include "controls/LinkLabel.h"
#include "ScriptedDialogService.h"

#include "TestEnv.h"
#include "WindowTestKit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using WindowTestKit::control;

class WindowUpdateAvailable : public ::testing::Test {
protected:
    // gtest builds a new fixture for every test, so installNew runs once per test and each test
    // works with the service it hands back.
    ScriptedDialogService& dialogs = ScriptedDialogService::installNew();
};

TEST_F(WindowUpdateAvailable, ShowsTheRunningStableAndPrereleaseVersions)
{
    struct Row {
        const char* stable;
        const char* prerelease;
        const char* stableText;
        const char* betaText;
    };
    // Each row pairs the stable and prerelease codes given to ShowVersions with the texts the two
    // version labels must show; an empty prerelease expects an empty beta label.
    const Row rows[] = {
        {"040300300", "040300203", "4.3.0", "4.3.0 (Beta 3)"},
        {"040200300", "040300001", "4.2.0", "4.3.0 (Dev 1)"},   // only the prerelease is newer
        {"050000300", "", "5.0.0", ""},                         // no prerelease named
        {"100205300", "100300315", "10.2.5", "10.3.0"},         // a final stage has no suffix
    };
    for (const Row& r : rows) {
        // The handler is queued before ShowVersions and taken when the dialog appears. It captures
        // r by reference, which holds because the check after ShowVersions proves it ran within
        // this iteration.
        dialogs.dialogHandlers.push_back([&](QDialog& d) {
            auto& w = static_cast<Window_UpdateAvailable&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Abacor Online Update"));
            EXPECT_EQ(w.size(), QSize(427, 280));
            EXPECT_EQ(control<QLabel>(&w, "Label_CurrentVersion")->text(), App::ShortVersion());
            EXPECT_EQ(control<QLabel>(&w, "Label_AvailableVersion")->text(), QString::fromLatin1(r.stableText));
            EXPECT_EQ(control<QLabel>(&w, "Label_AvailableBeta")->text(), QString::fromLatin1(r.betaText));
            // Label8 and LinkLabel2 must be visible in every row, including the one with no
            // prerelease named.
            EXPECT_TRUE(control<QLabel>(&w, "Label8")->isVisible());
            EXPECT_TRUE(control<LinkLabel>(&w, "LinkLabel2")->isVisible());
            // Only the first row's prerelease code takes the screenshot, so one picture is written
            // per run.
            if (QByteArray(r.prerelease) == "040300203")
                WindowTestKit::screenshot(&w, QStringLiteral("help_update_available"));
            // Clicking PushButton1 ends this row's dialog.
            QTest::mouseClick(control<QPushButton>(&w, "PushButton1"), Qt::LeftButton);
        });
        Window_UpdateAvailable::ShowVersions(QString::fromLatin1(r.stable), QString::fromLatin1(r.prerelease));
        // An empty queue shows the dialog was really shown and its handler used.
        EXPECT_TRUE(dialogs.dialogHandlers.empty());
    }
}

TEST_F(WindowUpdateAvailable, EscapeLeavesItOpenAndReturnPressesOK)
{
    // Both flags start at the value that fails, so a handler that never runs fails both checks.
    bool openAfterEscape = false;
    bool openAfterReturn = true;
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        // Escape must leave the dialog visible; only Return closes it.
        QTest::keyClick(&d, Qt::Key_Escape);
        openAfterEscape = d.isVisible();
        QTest::keyClick(&d, Qt::Key_Return);
        openAfterReturn = d.isVisible();
    });
    Window_UpdateAvailable::ShowVersions(QStringLiteral("040300300"), QStringLiteral("040300203"));
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(openAfterReturn);
}

TEST_F(WindowUpdateAvailable, BothLinksOpenTheSecurePage)
{
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        auto& w = static_cast<Window_UpdateAvailable&>(d);
        // The two labels show different schemes, yet each click must open the same
        // ABACOR_DOWNLOAD_URL, recorded twice in urlsOpened in click order.
        EXPECT_TRUE(control<LinkLabel>(&w, "LinkLabel1")->text().startsWith(QStringLiteral("https://")));
        EXPECT_TRUE(control<LinkLabel>(&w, "LinkLabel2")->text().startsWith(QStringLiteral("http://")));
        QTest::mouseClick(control<LinkLabel>(&w, "LinkLabel1"), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(control<LinkLabel>(&w, "LinkLabel2"), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(control<QPushButton>(&w, "PushButton1"), Qt::LeftButton);
    });
    Window_UpdateAvailable::ShowVersions(QStringLiteral("040300300"), QString());
    const QUrl page(QStringLiteral(ABACOR_DOWNLOAD_URL));
    EXPECT_EQ(dialogs.urlsOpened, (QList<QUrl>{page, page}));
}

TEST_F(WindowUpdateAvailable, EachCheckGetsAFreshWindow)
{
    // The QPointer turns null when the window is destroyed, so after the check it proves the first
    // window did not survive. The new instance() still shows its label's default text "Untitled".
    QPointer<Window_UpdateAvailable> first = &Window_UpdateAvailable::instance();
    QString shown;
    dialogs.dialogHandlers.push_back([&](QDialog& d) {
        shown = control<QLabel>(&d, "Label_AvailableVersion")->text();
        QTest::mouseClick(control<QPushButton>(&d, "PushButton1"), Qt::LeftButton);
    });
    Window_UpdateAvailable::ShowVersions(QStringLiteral("090909300"), QString());
    EXPECT_EQ(shown, QStringLiteral("9.9.9"));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(control<QLabel>(&Window_UpdateAvailable::instance(), "Label_AvailableVersion")->text(),
              QStringLiteral("Untitled"));
    Window_UpdateAvailable::ShowModal();
}

}   // namespace
