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

// A later start asks on the single-instance socket; the window comes back
// from the taskbar at the size it had, in front and active.
TEST_F(MainWindowFront, ASecondStartBringsBackTheMinimisedWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("abacor-test"));
    SingleInstance running(socket);
    ASSERT_TRUE(running.claimOrShowRunning(0));
    ASSERT_TRUE(running.listen(&Window_Main::ShowInFront));

    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        Window_Main& w = open();
        w.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        w.showMinimized();
        QApplication::setActiveWindow(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }, 2000));

        SingleInstance second(socket);
        EXPECT_FALSE(second.claimOrShowRunning(2000));   // it does not run: the first is asked instead
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }, 2000));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.isMaximized(), maximised);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        closeMain();
    }
}

}   // namespace
