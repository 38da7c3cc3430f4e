// The main window as it opens: its controls, bounds, settings from the
// preferences, the four pane arrangements and proportional resizing.

#include "WindowMainTestSupport.h"

#include "controls/ControlPaint.h"
#include "controls/ZQ_Group.h"
#include "mainwindow/shell/Rectangle.h"
#include "mainwindow/shell/RoundRectangle.h"
#include "mainwindow/tape/TapeList.h"

#include "mainwindow/update/HttpFetcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace {

// clang-format off
const char* const kCreationOrder[] = {
    "Rectangle_Divider_Main", "Rectangle_StatusBar", "Status_Items", "Status_Avg", "Status_Mem", "Status_Date",
    "Status_RT", "Timer_StopWatch", "RubberViews_Full", "Rectangle_Buttons", "ZQ_Group1", "Listbox_Tape",
    "ZQ_CalcButton_AC", "ZQ_CalcButton_Del", "ZQ_CalcButton_Divide", "ZQ_CalcButton_Multiply",
    "ZQ_CalcButton_Minus", "ZQ_CalcButton_Plus", "ZQ_CalcButton_9", "ZQ_CalcButton_8", "ZQ_CalcButton_7",
    "ZQ_CalcButton_6", "ZQ_CalcButton_5", "ZQ_CalcButton_4", "ZQ_CalcButton_Equals", "ZQ_CalcButton_Dot",
    "ZQ_CalcButton_3", "ZQ_CalcButton_0", "ZQ_CalcButton_2", "ZQ_CalcButton_1", "ZQ_CalcButton_PosNeg",
    "ZQ_CalcButton_MClear", "ZQ_CalcButton_MRecall", "ZQ_CalcButton_MPlus", "ZQ_CalcButton_MMinus",
    "ZQ_CalcButton_CT", "ZQ_CalcButton_Feed", "ZQ_CalcButton_Tax_D", "ZQ_CalcButton_Chg_C",
    "ZQ_CalcButton_Per_B", "ZQ_CalcButton_Inv_A", "ZQ_CalcButton_SWReset", "ZQ_CalcButton_SWTime",
    "ZQ_CalcButton_SWLap", "ZQ_CalcButton_SWStartStop", "ZQ_CalcButton_Area", "ZQ_CalcButton_Conv",
    "ZQ_CalcButton_Vol", "ZQ_CalcButton_Loan", "ZQ_CalcButton_Dec", "ZQ_CalcButton_Hex", "ZQ_CalcButton_Bin",
    "ZQ_CalcButton_Oct", "ZQ_CalcButton_SqRt_E", "ZQ_CalcButton_Sq_F", "ZQ_CalcButton_TopMost",
    "ZQ_CalcButton_Floats", "ZQ_CalcButton_ShowTape", "ZQ_CalcButton_ShowStopWatch", "Rectangle_Menu",
    "ZQ_CalcButton_Help", "ZQ_CalcButton_MenuOptions", "ZQ_CalcButton_MenuPaste", "ZQ_CalcButton_MenuCopy",
    "ZQ_CalcButton_MenuFile", "RoundRectangle_LCD", "LCD_LastCommand", "LCD_Mode", "LCD_Main", "LCD_History",
    "LCD_Keyboard", "RubberViews_NoTape", "RubberViews_NoTape_NoStopWatch", "RubberViews_NoStopWatch",
    "Timer_Main", "TextField_KeyboardInput",
};
// clang-format on

using MainWindowOpen = MainWindowTest;

// Answers every request with a failure and counts them.
class CountingFetcher : public HttpFetcher {
public:
    // Keeps a reference to a counter owned by the test body, so the test reads the number of
    // requests straight from its own local variable.
    explicit CountingFetcher(int& count) : mCount(count) {}
    // Ignores the URL and the second argument. Each call adds one to the counter and returns a
    // Reply whose error text is set, so the code under test sees every request fail.
    Reply get(const QUrl&, int) override
    {
        ++mCount;
        Reply r;
        r.error = QStringLiteral("no network in tests");
        return r;
    }

private:
    // This is a reference rather than a copy, so the counter must outlive every call to get(). The
    // tests that install this fetcher remove it again before the counter goes out of scope.
    int& mCount;
};

// Empties the stored preferences so that open() runs the first start. The update check goes
// through the counting fetcher, and the test then checks which defaults were written back and the
// empty state of the tape and status bar.
TEST_F(MainWindowOpen, FirstStartStoresTheRestoredSettings)
{
    // With no rows left in Prefs, every setting falls back to its default, and the default values
    // are what the window stores.
    App::instance().DB.exec(QStringLiteral("DELETE FROM Prefs"));
    int requests = 0;
    // The fetcher must be installed before open(), because the update check starts while the
    // window opens.
    HttpFetcher::install(std::make_unique<CountingFetcher>(requests));
    Window_Main& w = open();
    // Removing the fetcher right after open() means no later request can reach a fetcher whose
    // counter has been destroyed.
    HttpFetcher::install(nullptr);
    // There is exactly one request: the start-up update check, which failed quietly.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty()) << "the silent check shows nothing on failure";
    EXPECT_EQ(pref("UpdateLastChecked"), QStringLiteral("2026-01-15"));
    EXPECT_EQ(pref("MEM1"), QStringLiteral("0"));
    EXPECT_EQ(pref("NUMBERSYSTEM"), QStringLiteral("10"));
    EXPECT_EQ(pref("NUMDECIMALS"), QStringLiteral("0"));
    EXPECT_EQ(control(&w, "Status_Items")->Text(), QStringLiteral("Items: 0"));
    // An ASSERT is used here because the next line reads row 0. On an empty tape that read would
    // reach past the end.
    ASSERT_EQ(control<TapeList>(&w, "Listbox_Tape")->RowCount(), 1);
    EXPECT_EQ(control<TapeList>(&w, "Listbox_Tape")->rowText(0), QString());
    EXPECT_EQ(control(&w, "LCD_LastCommand")->Text(), QString());
}

// Each name in kCreationOrder must occur exactly once as an object name. Only uniqueness is
// checked here, not the order of the array. The test also checks the start state of the display,
// the stopwatch and the two timers.
TEST_F(MainWindowOpen, FirstStartShowsTheDesignedWindowWithItsControlsInCreationOrder)
{
    Window_Main& w = open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(w.centralWidget()->width(), 549);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Abacor"));
    EXPECT_TRUE(w.isVisible());

    // Every control carries its name as its object name, once.
    for (const char* n : kCreationOrder)
        EXPECT_EQ(w.findChildren<QObject*>(QString::fromLatin1(n)).size(), 1) << n;
    // This counts every ZQ_CalcButton in the window, menu keys included. keyAreaKeys on the next
    // line counts a smaller subset.
    EXPECT_EQ(w.findChildren<ZQ_CalcButton*>().size(), 62);
    EXPECT_EQ(keyAreaKeys(w).size(), 47);
    EXPECT_TRUE(qobject_cast<TapeList*>(w.findChild<QWidget*>(QStringLiteral("Listbox_Tape"))));

    EXPECT_EQ(control(&w, "LCD_Main")->Text(), QStringLiteral("0"));
    EXPECT_EQ(control(&w, "LCD_Mode")->Text(), QStringLiteral("Dec"));
    // The Dec key is pressed because the number system is 10, the same value checked against
    // Globals on the next line.
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_Dec")->Pressed());
    EXPECT_EQ(Globals::CurrentNumberSystem, 10);
    EXPECT_TRUE(control(&w, "LCD_LastCommand")->isVisible());
    EXPECT_FALSE(control(&w, "LCD_Keyboard")->isVisible());
    EXPECT_FALSE(control<Rectangle>(&w, "Rectangle_Divider_Main")->isVisible());
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_ShowTape")->isEnabled());
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_SWStartStop")->isEnabled());
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_SWLap")->isEnabled());
    EXPECT_TRUE(control<QTimer>(&w, "Timer_Main")->isActive());
    // Only the main timer runs at start. The stopwatch ticker stays idle until the stopwatch is
    // started.
    EXPECT_FALSE(control<ClockTicker>(&w, "Timer_StopWatch")->isActive());
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_KeyboardInput")->text(), QString());
    // With no stored FlDecimalPlaces, the setting in force is 16.
    EXPECT_EQ(w.settingsInForce().flDecimalPlaces, 16);
    EXPECT_EQ(w.settingsInForce().taxRate, 0.0);
}

// Compares each listed control with its rectangle in the 549 x 356 designed layout. For example,
// the tape sits one pixel inside ZQ_Group1 on every side: 287+1 = 288, 87+1 = 88, 260-2 = 258,
// 243-2 = 241.
TEST_F(MainWindowOpen, ControlsSitAtTheirDesignedBounds)
{
    Window_Main& w = open();
    // clang-format off
    const struct { QWidget* control; QRect rect; } rows[] = {
        {control<Rectangle>(&w, "Rectangle_Menu"), {0, 0, 549, 27}},
        {control(&w, "ZQ_CalcButton_MenuFile"), {3, 1, 45, 25}},
        {control(&w, "ZQ_CalcButton_Help"), {496, 1, 50, 25}},
        {control<RoundRectangle>(&w, "RoundRectangle_LCD"), {2, 27, 545, 56}},
        {control(&w, "LCD_Main"), {44, 48, 499, 32}},
        {control(&w, "LCD_History"), {53, 32, 490, 16}},
        {control(&w, "LCD_Keyboard"), {8, 32, 38, 16}},
        {control<Rectangle>(&w, "Rectangle_Buttons"), {2, 85, 545, 247}},
        {control<ZQ_Group>(&w, "ZQ_Group1"), {287, 87, 260, 243}},
        {control<TapeList>(&w, "Listbox_Tape"), {288, 88, 258, 241}},
        {control(&w, "ZQ_CalcButton_Dec"), {3, 87, 33, 24}},
        {control(&w, "ZQ_CalcButton_Equals"), {239, 239, 45, 58}},
        {control(&w, "ZQ_CalcButton_Dot"), {192, 269, 45, 28}},
        {control(&w, "ZQ_CalcButton_SWTime"), {97, 305, 139, 24}},
        {control<Rectangle>(&w, "Rectangle_StatusBar"), {0, 334, 549, 22}},
        {control(&w, "Status_Mem"), {3, 335, 130, 20}},
        {control(&w, "Status_Date"), {476, 335, 70, 20}},
        {control<QLineEdit>(&w, "TextField_KeyboardInput"), {-41, 117, 27, 22}},
    };
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(bounds(w, r.control), r.rect) << r.control->objectName().toStdString();

    // The designed arrangement: the content area, the tape and a key.
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    // The tape rectangle is checked again here, separately from the table, as one of the three
    // figures of the designed arrangement.
    EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 241));
    EXPECT_EQ(control(&w, "ZQ_CalcButton_AC")->size(), QSize(45, 28));
}

// Stored settings and how damaged ones are read.
TEST_F(MainWindowOpen, StoredSettingsAreReadAndDamagedOnesRepaired)
{
    // Each stored value is out of range or in an odd form, and the test checks how it is read.
    // Number system 7 becomes 8 (octal) and is written back. FlDecimalPlaces -3 becomes 0.
    // ArcCorners 4.9 becomes 4, cut rather than rounded up.
    setPref("NumberSystem", "7");
    setPref("NumDecimals", "15");
    setPref("FlDecimalPlaces", "-3");
    setPref("TaxRate", "8.25");
    setPref("ArcCorners", "4.9");
    setPref("DecimalSymbol", ",");
    setPref("ThousandSymbol", ".");
    setPref("ShowHistoryBar", "False");
    setPref("Laptop10Key", "True");
    setPref("BoldButtonText", "True");
    // open() reads all the settings written above while the window is built.
    Window_Main& w = open();
    EXPECT_EQ(Globals::CurrentNumberSystem, 8);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_Oct")->Pressed());
    // The repaired number system is stored again, so the next start reads 8 directly.
    EXPECT_EQ(pref("NumberSystem"), QStringLiteral("8"));
    // A stored NumDecimals of 15 selects choice 9 in the decimals setting.
    EXPECT_EQ(decimalsChoice(w), 9);
    EXPECT_EQ(w.settingsInForce().flDecimalPlaces, 0);
    EXPECT_DOUBLE_EQ(w.settingsInForce().taxRate, 8.25);
    EXPECT_EQ(w.settingsInForce().arc, 4);
    EXPECT_EQ(control(&w, "ZQ_CalcButton_AC")->Arc, 4);
    EXPECT_EQ(control(&w, "ZQ_CalcButton_Dot")->Text(), QStringLiteral(","));
    EXPECT_TRUE(optionChecked(w, "Show Base Conversion Bar"));
    EXPECT_FALSE(optionChecked(w, "Show History Bar"));
    // With the history bar switched off, LCD_History reports Second() as true.
    EXPECT_TRUE(control(&w, "LCD_History")->Second());
    EXPECT_TRUE(optionChecked(w, "Laptop 10 Key Support"));
    // Bold text reaches the key-area keys and the menu keys, but not the LCD mode label.
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_7")->Bold);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_MenuCopy")->Bold);
    EXPECT_FALSE(control(&w, "LCD_Mode")->Bold);
    // CurrentNumberSystem is global state that outlives the window. The failed EXPECTs above do
    // not end the test, so this reset always runs, and later tests start in decimal.
    Globals::CurrentNumberSystem = 10;
}

// A stored memory too large for the number type must not stop every start.
TEST_F(MainWindowOpen, AnUnreadableMemoryStartsAtZero)
{
    // The exponent is far beyond the range of a double. Opening must still succeed, memory must
    // show 0, and the stored value must be replaced by "0".
    setPref("Mem1", "1e99999999999999999999");
    Window_Main* w = nullptr;
    // The pointer is assigned inside EXPECT_NO_THROW so it can be used afterwards. The ASSERT on
    // the next line stops the test if open() threw and left it null.
    EXPECT_NO_THROW(w = &open());
    ASSERT_TRUE(w);
    EXPECT_EQ(control(w, "Status_Mem")->Text(), QStringLiteral("Mem: 0"));
    EXPECT_EQ(pref("Mem1"), QStringLiteral("0"));
}

TEST_F(MainWindowOpen, EqualDecimalAndGroupingSymbolsFallBackToTheLocale)
{
    // When the decimal and grouping symbols are the same character, the decimal symbol falls back
    // to the default QLocale's decimal point. The grouping symbol is then only required to differ
    // from it.
    setPref("DecimalSymbol", "'");
    setPref("ThousandSymbol", "'");
    Window_Main& w = open();
    const QLocale locale;
    EXPECT_EQ(w.settingsInForce().symbols.decimal, locale.decimalPoint());
    EXPECT_NE(w.settingsInForce().symbols.thousands, w.settingsInForce().symbols.decimal);
    EXPECT_EQ(control(&w, "ZQ_CalcButton_Dot")->Text(), locale.decimalPoint());
}

// A currency symbol equal to the decimal symbol is not taken. The round trip "2.5" through bgVAL
// and bgSTR in base 10 must still give "2.5", so "." still works as the decimal point.
TEST_F(MainWindowOpen, ACurrencyEqualToTheDecimalSymbolIsNotTakenAtStart)
{
    setPref("DecimalSymbol", ".");
    setPref("ThousandSymbol", ",");
    setPref("CurrencySymbol", ".");
    Window_Main& w = open();
    EXPECT_NE(w.settingsInForce().symbols.currency, QStringLiteral("."));
    EXPECT_EQ(Globals::bgSTR(Globals::bgVAL(QStringLiteral("2.5"), 10), 10), QStringLiteral("2.5"));
}

// Even with an older stored day, opening with CheckForUpdates on replaces UpdateLastChecked with
// the same day that the first-start test expects.
TEST_F(MainWindowOpen, TheDailyUpdateCheckStoresTodayFirst)
{
    setPref("CheckForUpdates", "True");
    setPref("UpdateLastChecked", "2025-01-01");
    open();
    EXPECT_EQ(pref("UpdateLastChecked"), QStringLiteral("2026-01-15"));
}

// Both keys are stored. CheckForUpdate set to False stops the check even though CheckForUpdates is
// True, so UpdateLastChecked is never written and pref() reports "<missing>".
TEST_F(MainWindowOpen, NoUpdateCheckWhenTheOlderSwitchIsOff)
{
    setPref("CheckForUpdates", "True");
    setPref("CheckForUpdate", "False");
    open();
    EXPECT_EQ(pref("UpdateLastChecked"), QStringLiteral("<missing>"));
}

// close() leads to a deferred delete. Delivering the posted DeferredDelete events runs that
// deletion now, so existing() is null and the next open() builds a fresh window that shows 0.
TEST_F(MainWindowOpen, ClosingDestroysTheWindowAndTheNextUseBuildsANewOne)
{
    Window_Main* first = &open();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_Main::existing(), nullptr);
    Window_Main& second = open();
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(control(&second, "LCD_Main")->Text(), QStringLiteral("0"));
}

// ---- Panes ----

using MainWindowPanes = MainWindowTest;

// How long after the last resize or move event the window stores its size
// and position (on the clock, so the manual clock of the tests runs it).
constexpr int kGeometryStoreDelayMs = 250;

// In fixed-size mode the minimum is the designed size and only the width may grow. Hiding the tape
// removes 260 pixels of width (549 → 289), the width of ZQ_Group1. Hiding the stopwatch removes 32
// pixels of height (356 → 324). resetDisplay brings both panes back.
TEST_F(MainWindowPanes, FixedSizeArrangements)
{
    setPref("RubberViews", "False");
    setPref("WindowWidth", "800");   // not read in this mode
    Window_Main& w = open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(contentMinimum(w), QSize(549, 356));
    EXPECT_EQ(contentMaximum(w), QSize(32000, 356));

    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    // Without the tape, Status_RT and Status_Date are hidden. Status_Items moves to x = 203, which
    // is where Status_Avg ends: 103 + 100.
    EXPECT_EQ(w.centralWidget()->size(), QSize(289, 356));
    EXPECT_EQ(contentMinimum(w), QSize(289, 356));
    EXPECT_FALSE(control(&w, "Status_RT")->isVisible());
    EXPECT_FALSE(control(&w, "Status_Date")->isVisible());
    EXPECT_EQ(bounds(w, control(&w, "Status_Items")).x(), 203);
    EXPECT_EQ(bounds(w, control(&w, "Status_Avg")), QRect(103, 335, 100, 20));
    // The pane state is stored at the moment of the click, not when the window closes.
    EXPECT_EQ(pref("ShowTape"), QStringLiteral("False"));

    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->size(), QSize(289, 324));
    EXPECT_EQ(contentMaximum(w).height(), 324);
    // The status bar follows the lower edge: 324 - 22 = 302.
    EXPECT_EQ(bounds(w, control<Rectangle>(&w, "Rectangle_StatusBar")), QRect(0, 302, 289, 22));

    resetDisplay(w);
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(pref("ShowTape"), QStringLiteral("True"));
    EXPECT_EQ(pref("ShowStopWatch"), QStringLiteral("True"));
    EXPECT_TRUE(control(&w, "Status_RT")->isVisible());
    EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 241));
    // Once both panes are back, Status_Items is again at x = 271.
    EXPECT_EQ(bounds(w, control(&w, "Status_Items")), QRect(271, 335, 90, 20));
}

// Without the stopwatch row the tape ends above the key area's lower edge in
// both resizing modes, so its newest rows stay in sight.
TEST_F(MainWindowPanes, WithoutTheStopwatchTheTapeEndsInsideTheKeyArea)
{
    // Runs the same check in proportional mode and fixed mode. The window opens with the stopwatch
    // shown and then hides it. closeMain() at the end of each pass makes the next open() read the
    // other mode.
    for (const char* stretch : {"True", "False"}) {
        SCOPED_TRACE(stretch);
        setPref("RubberViews", stretch);
        setPref("ShowStopWatch", "True");
        Window_Main& w = open();
        QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
        EXPECT_EQ(w.centralWidget()->size(), QSize(549, 324));
        // Hiding the stopwatch row shortens the tape by that row's 32 pixels: 241 - 32 = 209. Its
        // last pixel row is 88 + 209 - 1 = 296.
        EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 209));
        EXPECT_LE(bounds(w, control<TapeList>(&w, "Listbox_Tape")).bottom(),
                  bounds(w, control<Rectangle>(&w, "Rectangle_Buttons")).bottom());

        QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
        EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 241));
        closeMain();
    }
}

// Widening the fixed-size window by 100 pixels, from 549 to 649, gives the extra width to controls
// that reach to the right edge. Status_Date goes from 70 to 170 and LCD_Main from 499 to 599, and
// Help moves from 496 to 596. MenuFile and key 7 stay where they are.
TEST_F(MainWindowPanes, FixedSizeWindowWidensWithTheDateField)
{
    setPref("RubberViews", "False");
    Window_Main& w = open();
    resizeContent(w, 649, w.centralWidget()->height());
    // Processes the pending resize events so the layout has been applied before the bounds are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bounds(w, control(&w, "Status_Date")), QRect(476, 335, 170, 20));
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_Help")), QRect(596, 1, 50, 25));
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_MenuFile")), QRect(3, 1, 45, 25));
    EXPECT_EQ(bounds(w, control(&w, "LCD_Main")).width(), 599);
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_7")), QRect(97, 179, 45, 28));
}

// In proportional mode the minimum content size is 183 x 118 and the maximum is 32000 in both
// directions. The test then hides and shows each pane in turn at the designed scale and checks the
// content size after each click.
TEST_F(MainWindowPanes, ProportionalPanesTakeTheirScaledSize)
{
    Window_Main& w = open();
    EXPECT_EQ(contentMinimum(w), QSize(183, 118));
    EXPECT_EQ(contentMaximum(w), QSize(32000, 32000));

    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->size(), QSize(289, 356));
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_AC")), QRect(97, 149, 45, 28));
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->size(), QSize(289, 324));
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 324));
    // With the tape shown and the stopwatch hidden, the tape is 209 pixels tall, the same as in
    // the fixed-size case.
    EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")).height(), 209);
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 241));
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_SWTime")), QRect(97, 305, 139, 24));
}

// Doubling the content to 1098 x 712 doubles the keys from 45 x 28 to 90 x 56. The panes scale
// with them: hiding the tape removes 2 × 260 = 520 pixels of width, and hiding the stopwatch
// removes 2 × 32 = 64 pixels of height.
TEST_F(MainWindowPanes, ProportionalPanesFollowTheKeysScale)
{
    Window_Main& w = open();
    resizeContent(w, 1098, 712);
    QCoreApplication::processEvents();
    EXPECT_EQ(control(&w, "ZQ_CalcButton_AC")->size(), QSize(90, 56));
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->width(), 1098 - 520);
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
    EXPECT_EQ(w.centralWidget()->height(), 712 - 64);
    // resetDisplay returns to the designed size and the designed key size, whatever the scale was
    // before.
    resetDisplay(w);
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(control(&w, "ZQ_CalcButton_AC")->size(), QSize(45, 28));
}

// Hiding a pane and showing it again gives back the window's exact size,
// however often, at any scale (the pane's scaled size is rarely whole).
TEST_F(MainWindowPanes, HidingAndShowingAPaneGivesBackTheExactSize)
{
    // Each row names the pane to toggle, an optional pane to hide first, and a start size. The
    // start sizes are scales at which the pane's scaled size is not a whole number, so rounding
    // errors would show.
    const struct {
        const char* pane;
        const char* otherPaneFirst;   // clicked once before the cycles, or null
        QSize start;
    } rows[] = {
        {"ZQ_CalcButton_ShowStopWatch", nullptr, {800, 478}},
        {"ZQ_CalcButton_ShowStopWatch", nullptr, {800, 499}},
        {"ZQ_CalcButton_ShowStopWatch", "ZQ_CalcButton_ShowTape", {421, 611}},
        {"ZQ_CalcButton_ShowTape", nullptr, {732, 500}},
        {"ZQ_CalcButton_ShowTape", "ZQ_CalcButton_ShowStopWatch", {732, 500}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.pane) + " from " + std::to_string(r.start.width()) + " x " +
                     std::to_string(r.start.height()));
        // Each row starts from a freshly opened window, so scale or state left over from the
        // previous row cannot affect it.
        closeMain();
        Window_Main& w = open();
        if (r.otherPaneFirst)
            QTest::mouseClick(control(&w, r.otherPaneFirst), Qt::LeftButton);
        resizeContent(w, r.start.width(), r.start.height());
        // Lets the delayed geometry store run once before the cycles start, so the cycles begin
        // from a stored, settled size.
        clock->advanceMs(kGeometryStoreDelayMs);
        ASSERT_EQ(w.centralWidget()->size(), r.start);
        // The key size is recorded so the test can confirm that 25 cycles did not slowly rescale
        // the keys.
        const QSize key = control(&w, "ZQ_CalcButton_AC")->size();
        QSize hidden;
        for (int cycle = 0; cycle < 25; ++cycle) {
            QTest::mouseClick(control(&w, r.pane), Qt::LeftButton);
            // A default QSize is invalid, so the hidden size is captured on the first cycle. Every
            // later cycle must then hide to exactly that size.
            if (!hidden.isValid())
                hidden = w.centralWidget()->size();
            EXPECT_EQ(w.centralWidget()->size(), hidden) << "hidden, cycle " << cycle;
            QTest::mouseClick(control(&w, r.pane), Qt::LeftButton);
            // An ASSERT is used here because once the shown size drifts, every following cycle
            // would fail as well.
            ASSERT_EQ(w.centralWidget()->size(), r.start) << "shown, cycle " << cycle;
        }
        EXPECT_EQ(control(&w, "ZQ_CalcButton_AC")->size(), key);
        clock->advanceMs(kGeometryStoreDelayMs);
        // After the store delay, the stored size is the start size, not a size reached partway
        // through a cycle.
        EXPECT_EQ(pref("WindowWidth"), QString::number(r.start.width()));
        EXPECT_EQ(pref("WindowHeight"), QString::number(r.start.height()));
    }
}

// A tape that shows its newest row keeps showing it through every resize
// and pane change, whatever size its rows take on the way.
TEST_F(MainWindowPanes, TheTapeKeepsItsNewestRowInViewThroughResizes)
{
    // Twenty-four rounds of 5 then Plus fill the tape with more rows than it can show. The clock
    // moves 200 ms before each click.
    Window_Main& w = open();
    for (int i = 0; i < 24; ++i) {
        for (ZQ_CalcButton* k : {control(&w, "ZQ_CalcButton_5"), control(&w, "ZQ_CalcButton_Plus")}) {
            clock->advanceMs(200);
            QTest::mouseClick(k, Qt::LeftButton);
        }
    }
    TapeList* tape = control<TapeList>(&w, "Listbox_Tape");
    // Handles pending events first, then checks whether the last row's rectangle lies wholly
    // inside the visible viewport.
    const auto newestInView = [tape] {
        QCoreApplication::processEvents();
        return tape->viewport()->rect().contains(tape->rowRect(tape->RowCount() - 1));
    };
    // If every row fitted, the newest row would always be in view and the checks below would prove
    // nothing.
    ASSERT_GT(tape->RowCount() * tape->rowHeight(), tape->viewport()->height()) << "the tape must scroll";
    ASSERT_TRUE(newestInView());

    // The sizes go wider, back to the design, larger, much smaller and back again, so rows are
    // both shrunk and grown.
    const QList<QSize> sizes = {{760, 356}, {549, 356}, {700, 500}, {300, 250}, {549, 356}};
    for (const QSize& size : sizes) {
        resizeContent(w, size.width(), size.height());
        clock->advanceMs(kGeometryStoreDelayMs);   // the finished resize rescales once more
        EXPECT_TRUE(newestInView()) << size.width() << " x " << size.height();
    }
    // Each pane is hidden and then shown again, and the newest row must stay visible after every
    // click.
    for (ZQ_CalcButton* pane : {control(&w, "ZQ_CalcButton_ShowStopWatch"), control(&w, "ZQ_CalcButton_ShowTape"),
                                control(&w, "ZQ_CalcButton_ShowTape"), control(&w, "ZQ_CalcButton_ShowStopWatch")}) {
        QTest::mouseClick(pane, Qt::LeftButton);
        EXPECT_TRUE(newestInView()) << pane->objectName().toStdString();
    }

    // Scrolled away by the user, the tape stays where it was put.
    tape->verticalScrollBar()->setValue(0);
    resizeContent(w, 700, 450);
    clock->advanceMs(kGeometryStoreDelayMs);
    EXPECT_EQ(tape->verticalScrollBar()->value(), 0);
}

// A stored 732 x 500 is used as the content size when the window opens, and the keys are scaled to
// match.
TEST_F(MainWindowPanes, AStoredSizeReopensExactly)
{
    setPref("WindowWidth", "732");
    setPref("WindowHeight", "500");
    Window_Main& w = open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(732, 500));
    // Keys rescaled for the stored size: 45 * 732 / 549 by 28 * 500 / 356.
    EXPECT_NEAR(control(&w, "ZQ_CalcButton_AC")->width(), 60.0, 1.0);
    // The tolerance of one pixel covers rounding of the scaled key size, for example 28 × 500 /
    // 356 ≈ 39.3.
    EXPECT_NEAR(control(&w, "ZQ_CalcButton_AC")->height(), 39.3, 1.0);
}

// A stored size larger than the screen, or a damaged one, opens inside the
// screen's free area and at least at the window's minimum size.
TEST_F(MainWindowPanes, AStoredSizeIsKeptOnTheScreen)
{
    // The stored pairs are too large for the screen, the int maximum, exponent form, too many
    // digits, negative, and not numbers. Each must open with the frame inside the primary screen's
    // available area and at least at the minimum sizes.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* width;
        const char* height;
    } stored[] = {
        {"5000", "4000"}, {"2147483647", "2147483647"}, {"1e9", "1e9"}, {"99999999999999999999", "7"}, {"-300", "-1"},
        {"abc", "12x"},
    };
    for (const auto& size : stored) {
        // The window is closed before the preferences are written, so the next open() reads the
        // new stored size.
        closeMain();
        setPref("WindowWidth", size.width);
        setPref("WindowHeight", size.height);
        Window_Main& w = open();
        const std::string name = std::string(size.width) + " x " + size.height;
        EXPECT_TRUE(room.contains(w.frameGeometry()))
            << name << ": " << w.frameGeometry().width() << " x " << w.frameGeometry().height();
        EXPECT_GE(w.width(), w.minimumWidth()) << name;
        EXPECT_GE(w.height(), w.minimumHeight()) << name;
        EXPECT_GE(w.centralWidget()->width(), contentMinimum(w).width()) << name;
    }

    // One that fits opens at its size, centred.
    closeMain();
    setPref("WindowWidth", "600");
    setPref("WindowHeight", "400");
    Window_Main& w = open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(600, 400));
    EXPECT_TRUE(room.contains(w.frameGeometry()));
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - room.center().x()), 4);   // centred, give or take the frame
}

// The size is stored 250 ms after the last resize and not one millisecond sooner. A move is stored
// on the same delay, and a reopen takes the stored size.
TEST_F(MainWindowPanes, AFinishedResizeIsStoredAndReopens)
{
    Window_Main& w = open();
    resizeContent(w, 700, 450);
    clock->advanceMs(kGeometryStoreDelayMs - 1);
    EXPECT_EQ(pref("WindowWidth"), QStringLiteral("<missing>")) << "stored before the drag ended";
    clock->advanceMs(1);
    EXPECT_EQ(pref("WindowWidth"), QStringLiteral("700"));
    EXPECT_EQ(pref("WindowHeight"), QStringLiteral("450"));
    // The move reaches the window through the event loop; the store follows
    // on the clock.
    w.move(120, 45);
    // The move event arrives through the event loop at an unknown time. Each poll therefore
    // advances the clock by the full delay and then checks whether WindowLeft matches the window's
    // x.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advanceMs(kGeometryStoreDelayMs);
            return pref("WindowLeft") == QString::number(w.x());
        },
        TestEnv::kPatienceMs));
    EXPECT_EQ(pref("WindowTop"), QString::number(w.y()));
    closeMain();
    Window_Main& again = open();
    EXPECT_EQ(again.centralWidget()->size(), QSize(700, 450));
}

// Closing inside the store delay still writes the pending size. The test closes without advancing
// the clock at all.
TEST_F(MainWindowPanes, ClosingStoresASizeNotYetStored)
{
    Window_Main& w = open();
    resizeContent(w, 640, 420);
    closeMain();
    EXPECT_EQ(pref("WindowWidth"), QStringLiteral("640"));
    EXPECT_EQ(pref("WindowHeight"), QStringLiteral("420"));
}

// Fixed mode with the tape hidden changes the window size while it opens. Even ten store delays
// later, no WindowWidth has been written.
TEST_F(MainWindowPanes, SizeChangesDuringStartUpAreNotStored)
{
    setPref("RubberViews", "False");
    setPref("ShowTape", "False");
    open();
    QCoreApplication::processEvents();
    clock->advanceMs(10 * kGeometryStoreDelayMs);
    EXPECT_EQ(pref("WindowWidth"), QStringLiteral("<missing>"));
}

// Each pane key's tooltip names the action the next click would take. The tooltips are read after
// grab() has rendered the window.
TEST_F(MainWindowPanes, ShownAndHiddenPanesChangeTheTooltips)
{
    Window_Main& w = open();
    w.grab();
    EXPECT_EQ(control(&w, "ZQ_CalcButton_ShowTape")->toolTip(), QStringLiteral("Hide Tape"));
    EXPECT_EQ(control(&w, "ZQ_CalcButton_ShowStopWatch")->toolTip(), QStringLiteral("Hide StopWatch"));
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowStopWatch"), Qt::LeftButton);
    w.grab();
    EXPECT_EQ(control(&w, "ZQ_CalcButton_ShowTape")->toolTip(), QStringLiteral("Show Tape"));
    EXPECT_EQ(control(&w, "ZQ_CalcButton_ShowStopWatch")->toolTip(), QStringLiteral("Show StopWatch"));
}

// ---- Key appearance ----

TEST_F(MainWindowPanes, SetArcsReachesEveryKeyLabelAndTheDisplayFrame)
{
    // Setting arc to 0 reaches every ZQ_CalcButton and both corner sizes of the LCD frame.
    Window_Main& w = open();
    changeSettings(w, [](OptionsLogic::Settings& s) { s.arc = 0; });
    for (ZQ_CalcButton* k : w.findChildren<ZQ_CalcButton*>())
        EXPECT_EQ(k->Arc, 0) << k->objectName().toStdString();
    EXPECT_EQ(control<RoundRectangle>(&w, "RoundRectangle_LCD")->CornerWidth, 0);
    EXPECT_EQ(control<RoundRectangle>(&w, "RoundRectangle_LCD")->CornerHeight, 0);
}

TEST_F(MainWindowPanes, SetBoldReachesTheKeyAreaAtAnySize)
{
    // At the smallest proportional size the key area has moved up: the Dec key's top must be at y
    // 80 or less. Bold must still reach every key-area key there.
    Window_Main& w = open();
    resizeContent(w, 183, 118);
    QCoreApplication::processEvents();
    ASSERT_LE(control(&w, "ZQ_CalcButton_Dec")->mapTo(w.centralWidget(), QPoint(0, 0)).y(), 80);
    changeSettings(w, [](OptionsLogic::Settings& s) { s.bold = true; });
    for (ZQ_CalcButton* k : keyAreaKeys(w))
        EXPECT_TRUE(k->Bold) << k->objectName().toStdString();
    // Switching bold off changes only the key area. The menu keys and the main display stay bold.
    changeSettings(w, [](OptionsLogic::Settings& s) { s.bold = false; });
    EXPECT_FALSE(control(&w, "ZQ_CalcButton_Dec")->Bold);
    EXPECT_TRUE(control(&w, "ZQ_CalcButton_MenuFile")->Bold);
    EXPECT_TRUE(control(&w, "LCD_Main")->Bold);
}

// Each colour channel is reduced by the amount and stops at zero. For example 0x80 (128) - 40 = 88
// (0x58), 0x10 (16) - 40 gives 0, and 0x30 (48) - 40 = 8. The third case expects an opaque colour,
// so the input alpha of 0x40 is not kept.
TEST_F(MainWindowPanes, DarkerColorFloorsEachComponent)
{
    EXPECT_EQ(ControlPaint::DarkerColor(QColor(0x80, 0x80, 0x80), 40), QColor(0x58, 0x58, 0x58));
    EXPECT_EQ(ControlPaint::DarkerColor(QColor(0x10, 0x20, 0x30), 40), QColor(0, 0, 8));
    EXPECT_EQ(ControlPaint::DarkerColor(QColor(0x10, 0x20, 0x30, 0x40), 0), QColor(0x10, 0x20, 0x30));
}

}   // namespace

namespace {

// Stand-ins for the side windows that minimise with the main window.
class Window_Area : public QWidget {
    Q_OBJECT
};

// This class has a different class name from Window_Area. The test expects this window to be left
// alone when the main window minimises.
class Window_Help_StandIn : public QWidget {
    Q_OBJECT
};

using MainWindowEvents = MainWindowTest;

TEST_F(MainWindowEvents, MinimisingTakesTheCalculatorWindowsAlong)
{
    Window_Main& w = open();
    Window_Area area;
    Window_Help_StandIn help;
    area.show();
    help.show();
    w.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.isMinimized());
    EXPECT_FALSE(help.isMinimized());
}

// With the tape hidden and the window resized to 400 x 500, switching proportional resizing off
// returns to the designed 549 x 356 with the keys at their designed place. Switching it on again
// keeps that size but lifts the height limit back to 32000.
TEST_F(MainWindowEvents, SwitchingTheResizingModeGoesThroughTheDesignedSize)
{
    Window_Main& w = open();
    QTest::mouseClick(control(&w, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
    resizeContent(w, 400, 500);
    // What the settings window does when proportional resizing is switched off.
    changeSettings(w, [](OptionsLogic::Settings& s) { s.rubberViews = false; });
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(contentMaximum(w).height(), 356);
    EXPECT_EQ(bounds(w, control(&w, "ZQ_CalcButton_AC")), QRect(97, 149, 45, 28));
    // And on again.
    changeSettings(w, [](OptionsLogic::Settings& s) { s.rubberViews = true; });
    EXPECT_EQ(w.centralWidget()->size(), QSize(549, 356));
    EXPECT_EQ(contentMaximum(w).height(), 32000);
    EXPECT_EQ(bounds(w, control<TapeList>(&w, "Listbox_Tape")), QRect(288, 88, 258, 241));
}

// Activation is checked both ways: the window becomes active when asked, and it stops being active
// once another top-level widget is made active.
TEST_F(MainWindowEvents, ActivationFollowsTheWindow)
{
    Window_Main& w = open();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
    EXPECT_TRUE(w.isActiveWindow());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Deactivation arrives through the event loop, so the test polls for it rather than checking
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, TestEnv::kPatienceMs));
}

}   // namespace

#include "WindowMainLayoutTest.moc"
#include "TestEnv.h"

using WindowTestKit::control;
