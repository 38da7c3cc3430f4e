// Typed keys press the on-screen keys; the main timer's date, floating
// level, Ctrl/Cmd indicator and "=" alignment; screenshots.

#include "WindowMainTestSupport.h"
#include "Screenshot.h"
#include "app/MainWindowLink.h"

#include "help/Window_Help.h"
#include "mainwindow/tape/TapeList.h"
#include "TestEnv.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

using WindowTestKit::control;

namespace {

// Adds a record of the key clicks that typing causes; the tests clear it between steps.
class MainWindowKeys : public MainWindowTest {
protected:
    // Records every key click of the window, in order, with its origin.
    void watch(Window_Main& w)
    {
        // Each on-screen key reports its clicks here; the window is the connection's context, so
        // the connections go with it.
        for (ZQ_CalcButton* k : w.findChildren<ZQ_CalcButton*>()) {
            QObject::connect(k, &ZQ_CalcButton::Click, &w, [this, k](int, int, ZQ_CalcButton::ClickOrigin origin) {
                // Only clicks of origin User are kept, so clicks the program makes by itself leave
                // the record alone.
                if (origin == ZQ_CalcButton::ClickOrigin::User)
                    clicked << k->objectName();
            });
        }
    }
    QStringList clicked;
};

TEST_F(MainWindowKeys, TypedKeysClickTheirKeysInOrder)
{
    Window_Main& w = open();
    watch(w);
    // Typed to the window, "12+3" and then Return click five keys in the order they were typed.
    QTest::keyClicks(&w, QStringLiteral("12+3"));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(clicked, (QStringList{"ZQ_CalcButton_1", "ZQ_CalcButton_2", "ZQ_CalcButton_Plus", "ZQ_CalcButton_3",
                                    "ZQ_CalcButton_Equals"}));
    // The key field stays empty, so typed characters never pile up in it.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_KeyboardInput")->text(), QString());
}

TEST_F(MainWindowKeys, KeysTypedIntoTheKeyFieldTakeTheSameRoute)
{
    Window_Main& w = open();
    watch(w);
    // clang-format off
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char* pressed; } rows[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "ZQ_CalcButton_Del"},
        {Qt::Key_Escape, Qt::NoModifier, "ZQ_CalcButton_AC"},
        {Qt::Key_Escape, Qt::ShiftModifier, "ZQ_CalcButton_CT"},
        {Qt::Key_Up, Qt::NoModifier, "ZQ_CalcButton_Feed"},
        {Qt::Key_Enter, Qt::KeypadModifier, "ZQ_CalcButton_Equals"},
        {Qt::Key_F9, Qt::NoModifier, "ZQ_CalcButton_PosNeg"},
        {Qt::Key_T, Qt::NoModifier, "ZQ_CalcButton_Tax_D"},
        {Qt::Key_Percent, Qt::NoModifier, "ZQ_CalcButton_Per_B"},
        {Qt::Key_Asterisk, Qt::NoModifier, "ZQ_CalcButton_Multiply"},
        {Qt::Key_Tab, Qt::NoModifier, nullptr},
        {Qt::Key_Left, Qt::NoModifier, nullptr},
        {Qt::Key_A, Qt::NoModifier, nullptr},
    };
    // clang-format on
    for (const auto& r : rows) {
        clicked.clear();
        // Sent straight to the key field; rows without a key name expect no click at all, as for
        // Tab, Left and the letter A in base 10.
        QTest::keyClick(control<QLineEdit>(&w, "TextField_KeyboardInput"), r.key, r.mods);
        const QStringList want = r.pressed ? QStringList{QString::fromLatin1(r.pressed)} : QStringList{};
        // The key's name tells which row failed.
        EXPECT_EQ(clicked, want) << QKeySequence(r.key).toString().toStdString();
        EXPECT_EQ(control<QLineEdit>(&w, "TextField_KeyboardInput")->text(), QString());
    }
}

TEST_F(MainWindowKeys, TheKeyLooksPressedUntilItsRelease)
{
    Window_Main& w = open();
    // The look follows the physical key: down on the press, up on the release.
    QTest::keyPress(&w, Qt::Key_5);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_5")->Pressed());
    QTest::keyRelease(&w, Qt::Key_5);
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_5")->Pressed());

    QTest::keyPress(&w, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_CT")->Pressed());
    // The release comes without Shift yet still lifts CT, and AC, which is plain Escape's key, is
    // never pressed by it.
    QTest::keyRelease(&w, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_CT")->Pressed());
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_AC")->Pressed());
}

// Shift is often let go before the key itself: the release then carries the
// unshifted text ("8" for "*"), yet the key it pressed must not stay down.
TEST_F(MainWindowKeys, TheLookGoesOffWhenShiftIsLetGoFirst)
{
    Window_Main& w = open();
    // clang-format off
    const struct { Qt::Key pressKey; const char* pressText; Qt::Key releaseKey; const char* releaseText;
                   // Press and release share a scan code while their key and text differ, as when
                   // Shift goes up before the key.
                   quint32 scanCode; const char* key; } rows[] = {
        // clang-format on
        {Qt::Key_Asterisk, "*", Qt::Key_8, "8", 17, "ZQ_CalcButton_Multiply"},
        {Qt::Key_Percent, "%", Qt::Key_5, "5", 14, "ZQ_CalcButton_Per_B"},
        {Qt::Key_Plus, "+", Qt::Key_Equal, "=", 21, "ZQ_CalcButton_Plus"},
    };
    for (const auto& r : rows) {
        // Built by hand so the press can carry Shift and its shifted text while the release
        // carries neither.
        QKeyEvent press(QEvent::KeyPress, r.pressKey, Qt::ShiftModifier, r.scanCode, 0, 0,
                        QString::fromLatin1(r.pressText));
        QCoreApplication::sendEvent(control<QLineEdit>(&w, "TextField_KeyboardInput"), &press);
        EXPECT_TRUE(control(&w, r.key)->Pressed()) << r.pressText;
        QKeyEvent release(QEvent::KeyRelease, r.releaseKey, Qt::NoModifier, r.scanCode, 0, 0,
                          QString::fromLatin1(r.releaseText));
        QCoreApplication::sendEvent(control<QLineEdit>(&w, "TextField_KeyboardInput"), &release);
        EXPECT_FALSE(control(&w, r.key)->Pressed()) << r.pressText;
    }
}

// A release that goes to another window (the clear-tape question took the
// keyboard) never reaches the calculator: coming back clears the look.
TEST_F(MainWindowKeys, ALookWhoseReleaseWentElsewhereGoesOffOnReturn)
{
    Window_Main& w = open();
    // The window is made active first, so the switch to another window below really takes the
    // activation away from it.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, 14, 0, 0, QStringLiteral("5"));
    QCoreApplication::sendEvent(control<QLineEdit>(&w, "TextField_KeyboardInput"), &press);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_5")->Pressed());

    QWidget other;
    other.show();
    // The release never comes; the look must go off only because the window becomes active again.
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, TestEnv::kPatienceMs));
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, TestEnv::kPatienceMs));
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_5")->Pressed());
}

TEST_F(MainWindowKeys, MenuShortcutsOtherThanCopyAndPastePassTheKeyField)
{
    Window_Main& w = open();
    // clang-format off
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; bool calculator; } rows[] = {
        {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_V, Qt::ControlModifier, true},
        {Qt::Key_5, Qt::NoModifier, true},
        {Qt::Key_Q, Qt::ControlModifier, false},
    };
    // clang-format on
    for (const auto& r : rows) {
        QKeyEvent e(QEvent::ShortcutOverride, r.key, r.mods);
        // A key event starts out accepted, so it is ignored first; any acceptance then comes from
        // the key field alone.
        e.ignore();
        QCoreApplication::sendEvent(control<QLineEdit>(&w, "TextField_KeyboardInput"), &e);
        // Accepted means the field keeps the key from the shortcuts: copy, paste and digits stay
        // with the calculator, while Ctrl+Q goes on to the menu.
        EXPECT_EQ(e.isAccepted(), r.calculator) << QKeySequence(r.key | r.mods).toString().toStdString();
    }
}

TEST_F(MainWindowKeys, DigitsFollowTheBase)
{
    Window_Main& w = open();
    watch(w);
    // Globals::CurrentNumberSystem is shared state read on each key; in base 2, typing "2" and "3"
    // clicks nothing.
    Globals::CurrentNumberSystem = 2;
    QTest::keyClicks(&w, QStringLiteral("0123"));
    EXPECT_EQ(clicked, (QStringList{"ZQ_CalcButton_0", "ZQ_CalcButton_1"}));
    clicked.clear();
    Globals::CurrentNumberSystem = 16;
    QTest::keyClicks(&w, QStringLiteral("9aF."));
    // In base 16, letters of either case are digits, a giving Inv_A and F giving Sq_F, and the
    // point clicks nothing.
    EXPECT_EQ(clicked, (QStringList{"ZQ_CalcButton_9", "ZQ_CalcButton_Inv_A", "ZQ_CalcButton_Sq_F"}));
    // Reset by hand, because the global outlives the test.
    Globals::CurrentNumberSystem = 10;
}

TEST_F(MainWindowKeys, ModifiedKeysClickOncePerPress)
{
    Window_Main& w = open();
    watch(w);
    Globals::CurrentNumberSystem = 16;
    // With Ctrl held, C is copy even in base 16, where plain C is the digit key Chg_C.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clicked, QStringList{"ZQ_CalcButton_MenuCopy"});
    clicked.clear();
    QTest::keyClick(&w, Qt::Key_C);
    EXPECT_EQ(clicked, QStringList{"ZQ_CalcButton_Chg_C"});
    Globals::CurrentNumberSystem = 10;

    // Held Ctrl as the timer last saw it: the operator has no look and one click.
    clicked.clear();
    // The timer reads keys->held, so one tick with Ctrl held, and Ctrl dropped afterwards, leaves
    // the window taking Ctrl as down while the plus key arrives without it.
    keys->held = Qt::ControlModifier;
    QApplication::setActiveWindow(&w);
    WindowTestKit::tick(&w, "Timer_Main");
    keys->held = Qt::NoModifier;
    QTest::keyPress(&w, Qt::Key_Plus);
    // In that state the operator gets no pressed look and clicks just once, on the release.
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_Plus")->Pressed());
    QTest::keyRelease(&w, Qt::Key_Plus);
    EXPECT_EQ(clicked, QStringList{"ZQ_CalcButton_Plus"});
    clicked.clear();
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(clicked, QStringList{"ZQ_CalcButton_MenuPaste"});
}

TEST_F(MainWindowKeys, LaptopModeAndTheEqualsSetting)
{
    // Laptop10Key maps letters and symbols onto keys: here m gives 0, j gives 1, p multiply, 0
    // divide and / plus; with LaptopEqualKeyAPlus off, = stays Equals.
    setPref("Laptop10Key", "True");
    setPref("LaptopEqualKeyAPlus", "False");
    Window_Main& w = open();
    watch(w);
    QTest::keyClicks(&w, QStringLiteral("mj7p0=/"));
    EXPECT_EQ(clicked, (QStringList{"ZQ_CalcButton_0", "ZQ_CalcButton_1", "ZQ_CalcButton_7", "ZQ_CalcButton_Multiply",
                                    "ZQ_CalcButton_Divide", "ZQ_CalcButton_Equals", "ZQ_CalcButton_Plus"}));
}

// ---- Main timer ----

TEST_F(MainWindowKeys, OpensFloatingAndTheFirstTickWritesTheDate)
{
    Window_Main& w = open();
    // With fresh preferences the window opens pinned and stores TopMost as True at once.
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_TopMost")->Pressed());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(pref("TopMost"), QStringLiteral("True"));
    // The date field is empty until the first tick, which writes the fixture clock's date in the
    // locale's short form.
    EXPECT_EQ(control(&w, "Status_Date")->Text(), QString());
    WindowTestKit::tick(&w, "Timer_Main");
    EXPECT_EQ(control(&w, "Status_Date")->Text(), QLocale().toString(QDate(2026, 1, 15), QLocale::ShortFormat));
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_TopMost")->Pressed());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    // Windows that float with the main one read this value, so it must follow the pin.
    EXPECT_TRUE(MainWindowLink::floating());   // what the windows that float with it read

    // Two more clicks on the key: normal level, then floating again.
    QTest::mouseClick(control(&w, "ZQ_CalcButton_TopMost"), Qt::LeftButton);
    // Unpinning stores False and clears both the window flag and the shared floating state.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(pref("TopMost"), QStringLiteral("False"));
    EXPECT_FALSE(MainWindowLink::floating());
    QTest::mouseClick(control(&w, "ZQ_CalcButton_TopMost"), Qt::LeftButton);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());

    // A window made again floats from its start too.
    closeMain();
    // closeMain ends the window and open makes a new one, which must float again from the stored
    // True.
    Window_Main& again = open();
    WindowTestKit::tick(&again, "Timer_Main");
    EXPECT_FALSE(control(&again, "Status_Date")->Text().isEmpty());
    EXPECT_TRUE(control(&again, "ZQ_CalcButton_TopMost")->Pressed());
}

// Counts what making a window anew shows: the widget hidden and shown
// again, its native window id changed, the native surface destroyed.
class RemakeWatcher : public QObject {
public:
    // The native handle and its id are taken at construction, so the window must already have one.
    explicit RemakeWatcher(QWidget& w) : mWidget(w), mHandle(w.windowHandle()), mId(mHandle->winId())
    {
        w.installEventFilter(this);
        mHandle->installEventFilter(this);
    }
    // Any counted event, a different handle or a different id means the native window was made
    // anew.
    bool remade() const { return mEvents > 0 || mWidget.windowHandle() != mHandle || mHandle->winId() != mId; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Hide:
        case QEvent::Show:
        case QEvent::WinIdChange:
        // The filter only counts; returning false lets every event through.
        case QEvent::PlatformSurface: ++mEvents; break;
        default: break;
        }
        return false;
    }

private:
    QWidget& mWidget;
    QWindow* mHandle;
    WId mId;
    int mEvents = 0;
};

// The native window is made once: the floating level is in place before the
// first show, so neither the start nor the first ticks make it anew.
TEST_F(MainWindowKeys, TheNativeWindowIsMadeOnceAtStart)
{
    // Both pin settings are tried, since either level must be in place before the first show.
    for (const char* topMost : {"True", "False"}) {
        closeMain();
        setPref("TopMost", topMost);
        Window_Main& w = open();
        const RemakeWatcher watcher(w);
        // Ticks are sent by hand first, then three of the running timer's own are awaited.
        for (int i = 0; i < 3; ++i)
            WindowTestKit::tick(&w, "Timer_Main");
        // The real timer's first ticks as well.
        const QSignalSpy ticks(control<QTimer>(&w, "Timer_Main"), &QTimer::timeout);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, TestEnv::kPatienceMs));
        EXPECT_FALSE(watcher.remade()) << topMost;
        // The flag still matches the stored setting after all the ticks.
        EXPECT_EQ(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), QByteArray(topMost) == "True");
    }
}

TEST_F(MainWindowKeys, NoFloatingWhenTheSettingIsOff)
{
    setPref("TopMost", "False");
    Window_Main& w = open();
    WindowTestKit::tick(&w, "Timer_Main");
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_TopMost")->Pressed());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowKeys, HeldCtrlOrCmdShowsInPlaceOfTheLastCommand)
{
    Window_Main& w = open();
    // The first tick writes the date, so later ticks do only the per-tick work tested here.
    WindowTestKit::tick(&w, "Timer_Main");   // the first tick's work out of the way
    // The indicator follows the held modifiers only while the window is active.
    QApplication::setActiveWindow(&w);
    // clang-format off
    const struct { Qt::KeyboardModifiers held; bool shown; const char* text; } rows[] = {
        {Qt::ControlModifier, true, "Ctrl"},
        {Qt::MetaModifier, true, "Cmd"},
        {Qt::ControlModifier | Qt::MetaModifier, true, "Cmd"},
        {Qt::ShiftModifier, false, nullptr},
        {Qt::NoModifier, false, nullptr},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Ctrl shows "Ctrl", Meta shows "Cmd", and both together show "Cmd"; with Shift or nothing
        // held, the last command shows instead.
        keys->held = r.held;
        WindowTestKit::tick(&w, "Timer_Main");
        EXPECT_EQ(control(&w, "LCD_Keyboard")->isVisible(), r.shown);
        EXPECT_EQ(control(&w, "LCD_LastCommand")->isVisible(), !r.shown);
        if (r.text) {
            EXPECT_EQ(control(&w, "LCD_Keyboard")->Text(), QString::fromLatin1(r.text));
        }
    }
    keys->held = Qt::ShiftModifier;
    WindowTestKit::tick(&w, "Timer_Main");
    EXPECT_FALSE(control(&w, "LCD_Keyboard")->isVisible());

    // While inactive the flags stay as they were.
    keys->held = Qt::ControlModifier;
    // Another window takes the activation, so holding Ctrl now changes nothing and the indicator
    // stays hidden.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    WindowTestKit::tick(&w, "Timer_Main");
    EXPECT_FALSE(control(&w, "LCD_Keyboard")->isVisible());
}

TEST_F(MainWindowKeys, TheEqualsKeyIsKeptLevelWithThePoint)
{
    Window_Main& w = open();
    WindowTestKit::tick(&w, "Timer_Main");
    QApplication::setActiveWindow(&w);
    // The key is made 50 high; the next tick brings it back to 58, with its bottom level with the
    // point key's.
    control(&w, "ZQ_CalcButton_Equals")->resize(control(&w, "ZQ_CalcButton_Equals")->width(), 50);
    WindowTestKit::tick(&w, "Timer_Main");
    EXPECT_EQ(control(&w, "ZQ_CalcButton_Equals")->y() + control(&w, "ZQ_CalcButton_Equals")->height(),
              control(&w, "ZQ_CalcButton_Dot")->y() + control(&w, "ZQ_CalcButton_Dot")->height());
    EXPECT_EQ(control(&w, "ZQ_CalcButton_Equals")->height(), 58);
}

TEST_F(MainWindowKeys, TheHelpKeyOpensTheHelpWindow)
{
    Window_Main& w = open();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_NE(Window_Help::existing(), nullptr);
    EXPECT_TRUE(Window_Help::existing()->isVisible());
    // Closed so the help window is not left open.
    Window_Help::existing()->close();
}

// ---- Screenshots ----

// Keys of the key area never overlap one another, at any size.
void expectNoOverlap(const Window_Main& w)
{
    // Checks every two keys of the key area once each.
    const QList<ZQ_CalcButton*> keys = keyAreaKeys(w);
    for (int i = 0; i < keys.size(); ++i)
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[i]->geometry().intersects(keys[j]->geometry()))
                << keys[i]->objectName().toStdString() << " / " << keys[j]->objectName().toStdString();
}

TEST_F(MainWindowKeys, ScreenshotsAtDesignedAndDoubleSize)
{
    Window_Main& w = open();
    WindowTestKit::tick(&w, "Timer_Main");
    for (const char* entry : {"1234.5+", "678+", "9*"}) {
        // The test clock moves 200 ms before each entry, so the entries are typed at different
        // times.
        clock->advanceMs(200);
        QTest::keyClicks(&w, QString::fromLatin1(entry));
    }
    QTest::keyClick(&w, Qt::Key_Return);
    expectNoOverlap(w);
    const QImage one = w.grab().toImage();
    EXPECT_FALSE(WindowTestKit::screenshot(one, QStringLiteral("main_window_1x")).isEmpty());

    // Resized to the doubled size the test names: key 7 becomes 90 × 56 with text size 32, and the
    // tape's text becomes 24.
    resizeContent(w, 1098, 712);
    QCoreApplication::processEvents();
    EXPECT_EQ(control(&w, "ZQ_CalcButton_7")->size(), QSize(90, 56));
    EXPECT_DOUBLE_EQ(control(&w, "ZQ_CalcButton_7")->TextSize, 32);
    EXPECT_EQ(control<TapeList>(&w, "Listbox_Tape")->TextSize(), 24);
    expectNoOverlap(w);
    const QImage two = w.grab().toImage();
    EXPECT_FALSE(WindowTestKit::screenshot(two, QStringLiteral("main_window_2x")).isEmpty());

    // Back at the designed size, the tape key is clicked and the shot is saved under the name
    // no_tape.
    resetDisplay(w);
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    EXPECT_FALSE(WindowTestKit::screenshot(&w, QStringLiteral("main_window_no_tape")).isEmpty());
}

}   // namespace
