// The main window and its dialogs under a window manager: every dialog of
// the calculator opens over it (the window system stacks a dialog above the
// window its native window is transient for, an always-on-top window
// included), also after the pin made the native window anew; and a later
// start with the same preferences file brings the window back to the front,
// minimised or not.

#include "WindowMainTestSupport.h"

#include "ClosedDesktopDialogs.h"
#include "app/Globals.h"
#include "platform/SingleInstance.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <QWindow>

#include <functional>

namespace {

class MainWindowFront : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        desktop = &DialogService::installNew<ClosedDesktopDialogs>();
        dialogs = desktop;
    }

    ClosedDesktopDialogs* desktop = nullptr;
};

TEST_F(MainWindowFront, EveryDialogOpensOverTheWindowAlsoAfterThePinIsToggled)
{
    Window_Main& w = open();
    ZQ_CalcButton* fileMenu = control(&w, "ZQ_CalcButton_MenuFile");
    const struct {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"Clear Tape", [&] { click(control(&w, "ZQ_CalcButton_CT")); }},
        {"Save on a blank tape", [&] { choose(fileMenu, {"Save"}); }},
        {"Print", [&] { choose(fileMenu, {"Print"}); }},
        {"Open", [&] { choose(fileMenu, {"Open"}); }},
        {"Save",
         [&] {
             Globals::Tape(QStringLiteral("1 +"), QString());
             choose(fileMenu, {"Save"});
         }},
    };
    for (const bool toggled : {false, true}) {
        if (toggled) {
            // Off and on: each makes the native window anew, and the window
            // system reports no active window until the user clicks again.
            click(control(&w, "ZQ_CalcButton_TopMost"));
            click(control(&w, "ZQ_CalcButton_TopMost"));
            ASSERT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
            QApplication::setActiveWindow(nullptr);
        }
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(action.what) + (toggled ? ", pin toggled" : ""));
            desktop->seen.clear();
            action.act();
            ASSERT_EQ(desktop->seen.size(), 1);
            EXPECT_EQ(desktop->seen.first().parent, &w) << desktop->seen.first().title.toStdString();
            EXPECT_EQ(desktop->seen.first().transientParent, w.windowHandle());
        }
    }
}

// The last state the window system reported for a window.  A state the
// program sets is the widget's at once; the window system takes it on
// through the event loop, and reports it back.
class ReportedState : public QObject {
public:
    explicit ReportedState(QWindow* window) : mWindow(window) { window->installEventFilter(this); }
    Qt::WindowStates last;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == mWindow && e->type() == QEvent::WindowStateChange && e->spontaneous())
            last = mWindow->windowStates();
        return false;
    }

private:
    QWindow* mWindow;
};

// A later start asks on the single-instance socket; the window comes back
// from the taskbar at the size it had, in front and active.
TEST_F(MainWindowFront, ASecondStartBringsBackTheMinimisedWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("abacor-test"));
    SingleInstance running(socket);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen(&Window_Main::ShowInFront));

    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        Window_Main& w = open();
        const ReportedState reported(w.windowHandle());
        w.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        w.showMinimized();
        QApplication::setActiveWindow(nullptr);
        // The second start comes once the window is in the taskbar, as a
        // user's does: the window system has made it the size it asked for,
        // repainted it and minimised it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(reported.last & Qt::WindowMinimized); }, TestEnv::kPatienceMs));
        ASSERT_TRUE(w.isMinimized());

        SingleInstance second(socket);
        // It does not run: the first is asked instead.  The first answers
        // from this very event loop, once the claim returns, so the start
        // does not wait for its answer (no patience).
        EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(reported.last & Qt::WindowMinimized); }, TestEnv::kPatienceMs));
        EXPECT_FALSE(w.isMinimized());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.isMaximized(), maximised);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
        closeMain();
    }
}

}   // namespace
