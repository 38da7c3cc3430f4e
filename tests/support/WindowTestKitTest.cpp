// The window test kit itself: the reset, the key script, clicks with the
// clock, menu paths and recorded dialogs.

#include "KeyScript.h"
#include "WindowTestKit.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/Window_Verify.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest-spi.h>

#include <QFileInfo>

using WindowTestKit::control;

namespace {

// Fixture that runs the shared reset and then takes the main window, which the reset has removed,
// so instance() makes a new one.
class WindowTestKitTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = &Window_Main::instance();
    }
    Window_Main* w = nullptr;
};

}   // namespace

TEST_F(WindowTestKitTest, ResetPutsEveryGlobalBack)
{
    App& app = App::instance();
    // Every global below is moved away from its default so that the reset has something to put
    // back.
    MainWindowTestEnv::setSymbols({",", ".", "kr."});
    app.aCurrentLocale = QLocale(QLocale::German, QLocale::Germany);
    Globals::CurrentNumberSystem = 16;
    Globals::bgResolution = 5;
    Globals::Okay = true;
    setPref("TapeExportFolder", "/somewhere");

    // SetUp ran the reset already; it runs again here to undo the changes just made.
    MainWindowTestEnv::reset();
    // The reset drops even the main window the fixture took in SetUp.
    EXPECT_EQ(Window_Main::existing(), nullptr);
    EXPECT_EQ(app.aCurrentLocale, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Globals::CurrentNumberSystem, 10);
    EXPECT_EQ(Globals::bgResolution, 128);
    EXPECT_FALSE(Globals::Okay);
    EXPECT_EQ(pref("TapeExportFolder"), "<missing>");           // a fresh database
    EXPECT_EQ(MainWindowTestEnv::symbols(), NumberSymbols());   // a new main window's
}

TEST_F(WindowTestKitTest, OneKeyScriptForTheMainWindow)
{
    struct Case {
        const char* name;
        const char* key;
    };
    // Each script name maps to one key's object name; "1/x" and "A" both name ZQ_CalcButton_Inv_A,
    // so both must give that one control.
    const Case cases[] = {
        {"AC", "ZQ_CalcButton_AC"},     {"DEL", "ZQ_CalcButton_Del"},  {"+/-", "ZQ_CalcButton_PosNeg"},
        {"1/x", "ZQ_CalcButton_Inv_A"}, {"A", "ZQ_CalcButton_Inv_A"},  {"%", "ZQ_CalcButton_Per_B"},
        {"Tax", "ZQ_CalcButton_Tax_D"}, {"M+", "ZQ_CalcButton_MPlus"}, {".", "ZQ_CalcButton_Dot"},
        {"Hex", "ZQ_CalcButton_Hex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyScript::key(*w, c.name), control(w, c.key)) << c.name;
    // A name with no key gives nullptr from key() rather than a failure.
    EXPECT_EQ(KeyScript::key(*w, "x"), nullptr);

    // A name wins over its characters; other tokens are typed one by one.
    EXPECT_EQ(KeyScript::keys(*w, "AC 1/3="),
              (QList<ZQ_CalcButton*>{control(w, "ZQ_CalcButton_AC"), control(w, "ZQ_CalcButton_1"),
                                     control(w, "ZQ_CalcButton_Divide"), control(w, "ZQ_CalcButton_3"),
                                     control(w, "ZQ_CalcButton_Equals")}));
    // keys() reports an unknown token as a non-fatal failure; EXPECT_NONFATAL_FAILURE absorbs it,
    // so this test still passes.
    EXPECT_NONFATAL_FAILURE(KeyScript::keys(*w, "1x"), "no key for \"x\"");

    const auto before = clock->microseconds();
    pressKeys(*w, "AC 12.5 + 3 =");
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "15.5");
    // The script is eight keys: AC, 1, 2, ., 5, +, 3, =. Each click moves the clock on 200 ms, so
    // 8 × 200 000 µs = 1 600 000 µs.
    EXPECT_EQ(clock->microseconds() - before, 8 * 200'000);   // each key a click, 200 ms apart
}

TEST_F(WindowTestKitTest, MenusDialogsPrefsAndScreenshots)
{
    choose(control(w, "ZQ_CalcButton_MenuFile"), {"Save"});   // a blank tape: only a notice
    // Exactly one menu was recorded, the File menu, and choosing Save showed no second one.
    ASSERT_EQ(dialogs->menus.size(), 1);
    EXPECT_EQ(dialogs->menus[0].first().name, "Open");

    // The answer is set up before the dialog, since Ask blocks until answered; false stands for
    // Escape, so Ask returns false.
    answerNextDialog(false);
    EXPECT_FALSE(Window_Verify::Ask("Clear Tape", "Clear tape history?"));
    // A recorded dialog is its title and its message joined by a bar.
    EXPECT_EQ(dialogs->dialogTexts.last(), "Clear Tape|Clear tape history?");

    setPref("KitKey", "value");
    EXPECT_EQ(pref("KitKey"), "value");
    EXPECT_EQ(pref("NoSuchKey"), "<missing>");

    const QString file = screenshot(w, "kit_main_window");
    // A non-empty file shows the window was rendered and written into the screenshot folder.
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}
