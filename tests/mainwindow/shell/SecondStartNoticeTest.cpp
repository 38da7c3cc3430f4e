// Under a real window manager: a second start that cannot reach the running
// calculator (it hangs) says so in a notice, a window of another program
// than the calculator's.  The calculator may be
// pinned above every other window; the notice shows above it all the same,
// where the user sees it, and stays above the calculator's windows when the
// user clicks them, until it is answered.  The stacking is the X server's,
// of the frames the manager put the windows in.  The ctest entries run this
// program under a display and an openbox, or a fluxbox, of its own
// (tests/support/on-window-manager); on another platform the test skips.
// Starts through a settings file that is a link into a missing folder each
// say so in a notice of their own, and make nothing.

#include "WindowTestKit.h"
#include "X11Stacking.h"
#include "app/App.h"
#include "help/Window_Help.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/SingleInstance.h"

#include "FolderListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <utility>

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
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-window-manager)";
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

    // Starts Abacor again while this calculator holds the claim on its
    // settings file and answers nobody; the notice it shows, once the
    // manager stacks it, or 0.
    WId startAgain(QProcess& start)
    {
        start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
        return noticeOf(start);
    }

    // The window of the start `start` once the manager stacks it, or 0.
    WId noticeOf(QProcess& start)
    {
        EXPECT_TRUE(start.waitForStarted(kWait));
        WId notice = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const WId id : X11Stacking::stacking())
                    if (X11Stacking::processOf(id) == start.processId() && X11Stacking::viewable(id))
                        notice = id;
                return notice != 0;
            },
            kWait))
            << "no window of the second start;" << X11Stacking::stackingText().toStdString();
        return notice;
    }

    // A point on the title bar of `window`, away from its buttons at either
    // end and outside each of `covering` (other windows' frames); a null
    // point when there is none.
    static QPoint titleBarPoint(const QWidget& window, const QList<QRect>& covering)
    {
        const QRect frame = window.frameGeometry();
        const int y = (frame.top() + window.geometry().top()) / 2;
        for (int x = frame.left() + 40; x < frame.right() - 100; x += 10) {
            const QPoint p(x, y);
            if (std::none_of(covering.cbegin(), covering.cend(), [&](const QRect& r) { return r.contains(p); }))
                return p;
        }
        return QPoint();
    }

    Window_Main* w = nullptr;
};

TEST_F(SecondStartNotice, ShowsAboveThePinnedCalculator)
{
    SingleInstance held(App::instance().DB.path());   // it never answers
    ASSERT_EQ(held.claim(0), SingleInstance::Claim::Run);
    QProcess start;
    const WId notice = startAgain(start);
    ASSERT_NE(notice, WId(0));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return X11Stacking::stacking().value(X11Stacking::stacking().size() - 1) == notice; }, kWait))
        << "the notice is not above every window; from the bottom up:" << X11Stacking::stackingText().toStdString();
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

// The user clicks the pinned calculator, then the help window floating
// with it, on their title bars beside the notice: the notice stays above
// them.  openbox keeps it above the windows of the calculator's program all
// the while, as it keeps a question of the calculator's own.  fluxbox knows
// no window groups: it raises the window clicked over the notice and makes
// it active, and the notice takes the front back, active.
TEST_F(SecondStartNotice, StaysAboveTheCalculatorsWindowsTheUserClicks)
{
    const bool managerKeepsGroups = qgetenv("ABACOR_TEST_WINDOW_MANAGER") != "fluxbox";
    QTest::keyClick(w, Qt::Key_F1);
    Window_Help* help = Window_Help::existing();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11Stacking::viewable(*help); }, kWait));
    SingleInstance held(App::instance().DB.path());   // it never answers
    ASSERT_EQ(held.claim(0), SingleInstance::Claim::Run);
    QProcess start;
    const WId notice = startAgain(start);
    ASSERT_NE(notice, WId(0));
    const auto onTop = [&] { return X11Stacking::stacking().value(X11Stacking::stacking().size() - 1) == notice; };
    ASSERT_TRUE(QTest::qWaitFor(onTop, kWait)) << "from the bottom up:" << X11Stacking::stackingText().toStdString();

    const QList<std::pair<QWidget*, QWidget*>> clicked = {{w, help}, {help, w}};   // a window, and the other one
    for (const auto& [window, other] : clicked) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QPoint at = titleBarPoint(*window, {X11Stacking::frameGeometry(notice), other->frameGeometry()});
        ASSERT_FALSE(at.isNull()) << "the title bar is covered all over";
        ASSERT_TRUE(X11Stacking::click(at)) << "the X server has no XTest";
        if (!managerKeepsGroups) {
            const X11Stacking::ManagerQuestion asked;
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the manager does not answer";
            EXPECT_TRUE(QTest::qWaitFor([&] { return X11Stacking::activeWindow() == notice && onTop(); }, kWait))
                << "the notice does not take the front back; from the bottom up:"
                << X11Stacking::stackingText().toStdString();
        }
        // Looked at once the manager has handled the click, and again once
        // it has handled what the programs asked of it meanwhile.
        for (int look = 0; look < 2; ++look) {
            const X11Stacking::ManagerQuestion asked;
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the manager does not answer";
            EXPECT_TRUE(onTop()) << "from the bottom up:" << X11Stacking::stackingText().toStdString();
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), QStringLiteral("second_start_notice_clicked"));
    start.kill();
    start.waitForFinished(kWait);
}

// The settings file is a link into a folder that is missing (a drive not
// mounted): no claim can be made.  Two starts each show a notice of their
// own, and neither makes anything where the link leads, nor beside it.
TEST_F(SecondStartNotice, StartsThroughALinkIntoAMissingFolderMakeNothing)
{
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    const QString home = homes.filePath(QStringLiteral("home"));
    const QString settings = home + QStringLiteral("/Veldrane/Abacor/Abacor.prefs");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_TRUE(QFile::link(homes.filePath(QStringLiteral("drive/Abacor/x.prefs")), settings));
    const std::string before = everythingBelow(homes.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home);

    QProcess starts[2];
    for (QProcess& start : starts) {
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
    }
    for (QProcess& start : starts) {
        EXPECT_NE(noticeOf(start), WId(0));
        EXPECT_EQ(start.state(), QProcess::Running) << start.readAllStandardError().toStdString();
    }
    EXPECT_EQ(everythingBelow(homes.path()), before);
    for (QProcess& start : starts) {
        start.kill();
        start.waitForFinished(kWait);
    }
}

}   // namespace
