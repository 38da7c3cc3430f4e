#pragma once

// The kit for driving the real windows in tests.
//
//   class LoanWindowTest : public WindowTest {
//   protected:
//       void SetUp() override { WindowTest::SetUp(); w = &Window_Loans::instance(); }
//       Window_Loans* w = nullptr;
//   };
//   TEST_F(LoanWindowTest, ...)
//   {
//       dialogs->chooseNext({"Export Selected Loans"});
//       click(w->ZQ_CalcButton_BackupRestore);          // the clock moves on 200 ms first
//       answerNextDialog(true);                          // the next notice: OK, recorded
//       EXPECT_EQ(dialogs->dialogTexts, ...);
//       EXPECT_EQ(pref("LoanExportFolder"), ...);
//       screenshot(w, "loans_exported");
//   }
//
// Keys of the main window are pressed by a script in the one key-script
// language of KeyScript.h: pressKeys(main, "AC 12.5 + 3 =").

#include "MainWindowTestEnv.h"
#include "RecordingDialogService.h"
#include "Screenshot.h"
#include "TestPrinting.h"
#include "controls/ZQ_CalcButton.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

class QWidget;
class Window_Main;

namespace WindowTestKit {

// The reset of everything program-wide between tests is
// MainWindowTestEnv::reset (shared with the benchmarks); the fixture below
// runs it before each test.

// The control of `window` whose object name is `name` (every control of a
// window carries its member's name: "ZQ_CalcButton_Plus", "LCD_Main",
// "Listbox_Tape"), found among its children; a missing one fails the test
// and gives nullptr.
//   ZQ_CalcButton* plus = control(w, "ZQ_CalcButton_Plus");
//   TapeList* tape = control<TapeList>(w, "Listbox_Tape");
template <class T = ZQ_CalcButton>
T* control(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        ADD_FAILURE() << "no control named " << name;
    return found;
}

// Lets a window's timer (a QTimer control such as "Timer_Main") run its
// handler once, as its next tick would.
void tick(const QObject* window, const char* timerName);

// Clicks `control` in its middle with the left button, after moving the
// clock on by `advanceMs` (past the keys' guard against double presses).
void click(QWidget* control, ManualClock& clock, int advanceMs = 200);

// Preferences as stored; `pref` gives "<missing>" for a key not stored.
void setPref(const QString& key, const QString& value);
QString pref(const QString& key);

// screenshot(widget, name) renders a window into the screenshot folder
// (Screenshot.h).

}   // namespace WindowTestKit

// The fixture of window tests: MainWindowTestEnv::reset before each test, a
// recording dialog service, no update check at start, and
// MainWindowTestEnv::tearDown after.
class WindowTest : public ::testing::Test {
protected:
    // How the update check of start-up is kept from running: with the
    // setting CheckForUpdates off, or with today's check counted as done
    // (for tests of the update check itself, or of every stored setting).
    enum class QuietStart { ChecksOff, CheckedToday };
    explicit WindowTest(QuietStart quiet = QuietStart::ChecksOff);

    void SetUp() override;
    void TearDown() override;

    void click(QWidget* control, int advanceMs = 200) { WindowTestKit::click(control, *clock, advanceMs); }
    // Clicks `control` and chooses the path of item texts from the pop-up
    // menu it shows.
    void choose(QWidget* control, const QStringList& path);
    // Shows the pop-up menu of `control` and dismisses it; its items as the
    // user saw them (texts, names, check marks).
    QList<RecordingDialogService::Item> menuItems(QWidget* control);
    // The next modal dialog is recorded in dialogs->dialogTexts and answered
    // with Return (ok) or Escape.
    void answerNextDialog(bool ok) { dialogs->answerNext(ok); }
    // Presses the main window's keys by script (KeyScript.h), each key a
    // click as above.
    void pressKeys(Window_Main& w, const QString& script);

    static void setPref(const QString& key, const QString& value) { WindowTestKit::setPref(key, value); }
    static QString pref(const QString& key) { return WindowTestKit::pref(key); }
    static QString screenshot(QWidget* widget, const QString& name) { return WindowTestKit::screenshot(widget, name); }

    ManualClock* clock = nullptr;
    ManualKeyboardState* keys = nullptr;
    RecordingDialogService* dialogs = nullptr;

private:
    QuietStart mQuiet;
};
