// The main window and its dialogs under a window manager: every dialog of
// the calculator opens over it (the window system stacks a dialog above the
// window its native window is transient for, an always-on-top window
// included), also after the pin made the native window anew.

#include "WindowMainTestSupport.h"

#include "ClosedDesktopDialogs.h"
#include "app/Globals.h"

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

}   // namespace
