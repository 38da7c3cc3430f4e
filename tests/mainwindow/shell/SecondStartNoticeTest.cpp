// Under a real window manager: a second start that cannot reach the running
// calculator (it hangs, or runs under another account) says so in a notice,
// a window of another program than the calculator's.  The calculator may be
// pinned above every other window; the notice shows above it all the same,
// where the user sees it.  The stacking is the manager's own
// (_NET_CLIENT_LIST_STACKING).  The ctest entry runs this program under a
// display and an openbox of its own (tests/support/on-openbox); on another
// platform the test skips.

#include "WindowTestKit.h"
#include "X11Stacking.h"
#include "app/App.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/InstanceClaim.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// Far beyond what a loaded machine needs for a start to give up on the
// calculator (SingleInstance::kPatienceMs) and for the manager to map and
// stack its notice; a notice stacked wrong waits it out and fails.
constexpr int kWait = 60000;

class SecondStartNotice : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-openbox)";
        ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
            << "no window manager on the display";
        w = &Window_Main::instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
        // Fresh settings: the window opens pinned.
        ASSERT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return X11Stacking::stacking().contains(w->windowHandle()->winId()) && X11Stacking::viewable(*w); },
            kWait));
    }

    // The windows the manager stacks, from the bottom up, by title and
    // process.
    static QString stackingText()
    {
        QString text;
        for (const WId id : X11Stacking::stacking())
            text += QStringLiteral(" \"%1\" (%2)").arg(X11Stacking::titleOf(id)).arg(X11Stacking::processOf(id));
        return text;
    }

    Window_Main* w = nullptr;
};

TEST_F(SecondStartNotice, ShowsAboveThePinnedCalculator)
{
    // This calculator holds the claim on its settings file and answers
    // nobody.
    InstanceClaim held(App::instance().DB.path());
    ASSERT_EQ(held.take(), InstanceClaim::Lock::Taken);
    QProcess start;
    start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    ASSERT_TRUE(start.waitForStarted(kWait));

    // The notice: the window the second start shows.
    WId notice = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const WId id : X11Stacking::stacking())
                if (X11Stacking::processOf(id) == start.processId() && X11Stacking::viewable(id))
                    notice = id;
            return notice != 0;
        },
        kWait))
        << "no window of the second start;" << stackingText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return X11Stacking::stacking().value(X11Stacking::stacking().size() - 1) == notice; }, kWait))
        << "the notice is not above every window; from the bottom up:" << stackingText().toStdString();
    EXPECT_EQ(X11Stacking::titleOf(notice), QStringLiteral("Abacor"));
    // It is the notice, not a calculator of its own: the start said so.
    QByteArray said = start.readAllStandardError();
    EXPECT_TRUE(said.contains("does not answer")) << said.toStdString();
    // The picture once the manager has made the notice active, as a
    // start's window is (it need not be: above all is what counts).
    (void)QTest::qWaitFor([&] { return X11Stacking::activeWindow() == notice; }, kWait);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), QStringLiteral("second_start_notice"));
    start.kill();
    start.waitForFinished(kWait);
}

}   // namespace
