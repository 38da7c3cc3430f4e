#pragma once

// The calculator's main window: the ten-key pad, the display, the status bar,
// the tape and the stopwatch row.  One instance at a time, reached through
// Window_Main::instance(), which builds and opens a new window (its whole
// start-up) when none exists; closing the window destroys it.
//
// The central widget is the 549 x 356 content area; every bound below is
// measured on it.  Each control is a private member named after the control,
// and carries that name as its object name.
// Handlers and methods are declared here and defined by role:
//   shell      src/mainwindow/shell/Window_Main*.cpp
//   entry      src/mainwindow/entry/Window_Main_Entry*.cpp
//   operators  src/mainwindow/operators/Window_Main_Operators*.cpp
//   tape       src/mainwindow/tape/Window_Main_Tape.cpp
//   bases      src/mainwindow/bases/Window_Main_Bases*.cpp
//   converter  src/mainwindow/converter/Window_Main_Converter.cpp
//   stopwatch  src/mainwindow/stopwatch/Window_Main_Stopwatch.cpp
//   update     src/mainwindow/update/Window_Main_Update.cpp
//   menus      src/mainwindow/menus/Window_Main_*Menu*.cpp
//
// Handler signatures: the key that raised the event is the member of the
// same name, so a Click handler takes the click position and where the click
// came from (a mouse click or a key routed from the keyboard is User, one key
// pressing another in code is Program); a Paint handler takes the key's
// painter (origin at the key's top left); an Open handler takes nothing.

#include "app/Globals.h"
#include "app/ProgramSettings.h"
#include "controls/ZQ_CalcButton.h"
#include "mainwindow/shell/KeyDispatch.h"
#include "mainwindow/shell/PaneStep.h"
#include "platform/BigNumber.h"

#include <QColor>
#include <QList>
#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class ClockTicker;
class ClockTimer;
class MainMenuBar;
class QImage;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QTimer;
class Rectangle;
class RoundRectangle;
class RubberViews;
class ControlMaker;
class EdgeLocks;
class TapeList;
class ZQ_Group;
struct DisplaySettings;
class EntryDisplay;
namespace KeyRoute {
struct State;
}
class WindowOperatorHost;
namespace Operators {
class OperatorEngine;
}

class Window_Main : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    // The display's state (EntryDisplay.h): the only source of what
    // LCD_Main shows and of the clear key's typing state, which are drawn
    // from it after every change.
    EntryDisplay& display();
    // The one main window; builds and opens a new one when none is open.
    static Window_Main& instance();
    // The open main window, or nullptr (never creates one).
    static Window_Main* existing();
    // The main window in front and active, built when none is open; a
    // minimised one comes back at its size (a maximised one stays
    // maximised).  Start-up shows it so, and so does a later start with the
    // same preferences file.
    static void ShowInFront();

    ~Window_Main() override;

    // ---- MainWindowLink ----
    QString displayText() override;
    void appendTapeRows(const QStringList& rows) override;
    NumberContext numberContext() override;
    QString zq_Format(const QString& value, const QString& key, int places, bool group, bool round,
                      const NumberContext& context) override;
    // In Window_Main_Link.cpp:
    BigNumber shownNumber() override;
    void showNumber(const BigNumber& value) override;
    bool floats() override;
    bool printsSchedule() override;
    bool printsCharts() override;
    ProgramSettings settingsInForce() override;
    void applySettings(const ProgramSettings& settings, bool takeDecimalCaption) override;
    QWidget* widget() override;
    // In update/Window_Main_Update.cpp: the update check, waiting for the
    // reply (the Help items, the about box).
    void CheckForUpdate(bool showMessages) override;

private:
    // Everything below is the window's own: its controls, its state and
    // the handlers of its roles.  Other code reaches the window through the
    // link above; tests find the controls by their object names.
    friend class WindowOperatorHost;

    // A saved rectangle: the window's (screen position, content size) or a
    // control's (content-area coordinates).
    struct ControlCoordinates {
        std::int64_t Left = 0;
        std::int64_t Top = 0;
        std::int64_t Width = 0;
        std::int64_t Height = 0;
    };

    // ---- Controls, in creation order ----
    Rectangle* Rectangle_Divider_Main = nullptr;
    Rectangle* Rectangle_StatusBar = nullptr;
    ZQ_CalcButton* Status_Items = nullptr;
    ZQ_CalcButton* Status_Avg = nullptr;
    ZQ_CalcButton* Status_Mem = nullptr;
    ZQ_CalcButton* Status_Date = nullptr;
    ZQ_CalcButton* Status_RT = nullptr;
    ClockTicker* Timer_StopWatch = nullptr;
    RubberViews* RubberViews_Full = nullptr;
    Rectangle* Rectangle_Buttons = nullptr;
    ZQ_Group* ZQ_Group1 = nullptr;
    TapeList* Listbox_Tape = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_AC = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Del = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Divide = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Multiply = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Minus = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Plus = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_9 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_8 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_7 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_6 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_5 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_4 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Equals = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Dot = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_3 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_0 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_2 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_1 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_PosNeg = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MClear = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MRecall = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MPlus = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MMinus = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_CT = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Feed = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Tax_D = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Chg_C = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Per_B = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Inv_A = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_SWReset = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_SWTime = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_SWLap = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_SWStartStop = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Area = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Conv = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Vol = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Loan = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Dec = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Hex = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Bin = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Oct = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_SqRt_E = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Sq_F = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_TopMost = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Floats = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_ShowTape = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_ShowStopWatch = nullptr;
    Rectangle* Rectangle_Menu = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Help = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MenuOptions = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MenuPaste = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MenuCopy = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_MenuFile = nullptr;
    RoundRectangle* RoundRectangle_LCD = nullptr;
    ZQ_CalcButton* LCD_LastCommand = nullptr;
    ZQ_CalcButton* LCD_Mode = nullptr;
    ZQ_CalcButton* LCD_Main = nullptr;
    ZQ_CalcButton* LCD_History = nullptr;
    ZQ_CalcButton* LCD_Keyboard = nullptr;
    RubberViews* RubberViews_NoTape = nullptr;
    RubberViews* RubberViews_NoTape_NoStopWatch = nullptr;
    RubberViews* RubberViews_NoStopWatch = nullptr;
    QTimer* Timer_Main = nullptr;
    QLineEdit* TextField_KeyboardInput = nullptr;

    // The menu bar (File, Help) above the content area.
    MainMenuBar* MenuBar = nullptr;

    // All 76 controls in creation order (objectName = the control's name).
    const QList<QObject*>& controls() const { return mControls; }
    // The 47 keys of the key area (SetBold works on these).
    const QList<ZQ_CalcButton*>& keyAreaKeys() const { return mKeyAreaKeys; }

    // ---- Properties ----
    // The calculation (registers, history, last command) is the engine's;
    // the window shows it through the host.
    std::unique_ptr<WindowOperatorHost> mOperatorHost;
    std::unique_ptr<Operators::OperatorEngine> mEngine;
    // The display's text, the typing state, a message and the value a
    // result stands for; the window draws it into LCD_Main and the clear
    // key's caption after every change (entry/Window_Main_Entry.cpp).
    std::unique_ptr<EntryDisplay> mDisplay;

    // The settings the settings window edits (tax rate, symbols, key arc,
    // floating places, ...), loaded at start and replaced by its OK.
    ProgramSettings mSettings;

    // Display and number-format settings of the decimals menu.
    std::int64_t pFormat = 0;
    bool mAutoDecimal = false;
    bool pRoundDecimal = true;
    bool mShowThousands = true;

    // View and behaviour settings.
    bool mShowHistoryBar = true;
    bool mShowConvBar = false;
    bool mShowTape = true;
    bool mShowStopWatch = true;
    bool mTopMost = true;
    bool mLaptop10Key = false;
    bool mLaptopEqualKeyAPlus = true;

    // Window state.
    bool IsOpen = false;
    bool isActive = false;
    bool isCtrl = false;
    bool isCmd = false;
    bool isShift = false;
    double mTimer = 0;
    QString LCD_Stack;
    ControlCoordinates mDefaultWindow;
    ControlCoordinates mDefaultTape;
    ControlCoordinates mDefaultStopWatch;

    // ---- Content-area geometry (the window's Width/Height) ----
    int contentWidth() const;
    int contentHeight() const;
    void setContentSize(int width, int height);
    void setContentWidth(int width) { setContentSize(width, contentHeight()); }
    void setContentHeight(int height) { setContentSize(contentWidth(), height); }
    // Size limits of the content area (MinWidth, MinHeight, MaxWidth, MaxHeight).
    void setContentLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    QSize contentMinimum() const { return mContentMin; }
    QSize contentMaximum() const { return mContentMax; }

    // ---- Window events (shell) ----
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    bool Event_CancelClose(bool appQuitting);
    void Event_Minimize();
    void Event_Moved();
    void Event_Resized();
    void Event_Resizing();
    void AddMenuHandlers();

    // ---- Shell handlers and methods ----
    void ChangeDisplay(bool reset);
    void SetArcs(int arc);
    void SetBold(bool bold);
    void Rectangle_Buttons_Open();
    void Timer_Main_Action();
    bool TextField_KeyboardInput_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void TextField_KeyboardInput_KeyUp(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ZQ_CalcButton_Area_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Vol_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Loan_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_TopMost_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_TopMost_Paint(QPainter& g);
    void ZQ_CalcButton_ShowTape_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_ShowTape_Paint(QPainter& g);
    void ZQ_CalcButton_ShowStopWatch_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_ShowStopWatch_Paint(QPainter& g);
    void ZQ_CalcButton_Floats_Paint(QPainter& g);
    void ZQ_CalcButton_MenuFile_Paint(QPainter& g);
    void ZQ_CalcButton_MenuOptions_Paint(QPainter& g);
    void ZQ_CalcButton_Help_Paint(QPainter& g);

    // ---- Handlers and methods defined by the other roles ----

    // Entry: formatter, text helpers, digit entry, decimals menu; the keys
    // of memory, tax, change, %, 1/x, square root and square (what they
    // compute is the operator engine's, mainwindow/operators/OperatorEngine.h).
    QString zq_Format(const QString& value, const QString& key, std::int64_t decimals, bool group, bool round);
    QString InsertCharsIntoString(const QString& text, const QString& symbol, std::int64_t n);
    std::int64_t ZQ_CountOccurances(const QString& text, const QString& find);
    QString ZQ_Repeat(const QString& s, std::int64_t n);
    QList<BigNumber> bgArray(const QString& text);
    void HandleDigits(const QString& key);
    void HandleFloatingMenu(std::int64_t n);
    void ZQ_CalcButton_Floats_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MClear_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MRecall_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MPlus_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MMinus_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Tax_D_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Chg_C_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Per_B_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Inv_A_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_SqRt_E_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_SqRt_E_Open();
    void ZQ_CalcButton_Sq_F_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Sq_F_Open();

    // Operators: clear, delete, digits, point, sign, + - x / =.
    void ZQ_CalcButton_AC_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Del_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Divide_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Divide_Open();
    void ZQ_CalcButton_Multiply_Open();
    void ZQ_CalcButton_Multiply_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Minus_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Plus_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_9_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_8_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_7_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_6_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_5_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_4_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Equals_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Dot_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Dot_Open();
    void ZQ_CalcButton_3_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_0_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_2_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_1_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_PosNeg_Open();
    void ZQ_CalcButton_PosNeg_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);

    // The tape list, CT/FEED and Copy/Paste (tape), the stopwatch
    // (stopwatch), the File/Options/Help pop-ups and the menu-bar items
    // (menus), the update check (update).
    void Listbox_Tape_Open();
    void ZQ_CalcButton_CT_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Feed_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void Timer_StopWatch_Action();
    void ZQ_CalcButton_SWReset_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_SWLap_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_SWStartStop_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MenuFile_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MenuCopy_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MenuPaste_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_MenuOptions_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Help_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    bool aboutItemAction();
    bool helpTopicsItemAction();
    bool keyboardEquivItemAction();
    bool prefsLocationItemAction();
    bool updateItemAction();
    // The silent daily check of start-up: the window does not wait; the
    // reply is handled when it arrives, and dropped once the window closed.
    void CheckForUpdateLater();
    QString ZQ_Version(bool ignored);
    QString ZQ_BuildDate();
    void showUpdateOutcome(bool replied, const QByteArray& body, bool showMessages);

    // Base keys, conversion bar, two's-complement view (bases); the unit
    // converter (converter).
    void ZQ_CalcButton_Dec_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Hex_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Bin_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Oct_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void NumberSystemBar(const BigNumber& value);
    void ZQ_CalcButton_Conv_Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void ZQ_CalcButton_Conv_Paint(QPainter& g);
    void LCD_Main_MouseDown(int x, int y);
    void LCD_Main_MouseUp(int x, int y);
    void LCD_Main_MouseEnter();
    void LCD_Main_MouseExit();

    // ---- entry ----
    // The settings of the display's forms and readings, as they are now.
    DisplaySettings displaySettings() const;

    // ---- operators ----
    // A key the user pressed (mouse or keyboard), before its handler runs:
    // the guard of every other operator key forgets its last press, so only
    // a repeat of the same key with nothing in between (a bounce or a double
    // click) is dropped.
    void userPressedKey(const ZQ_CalcButton* key);
    // Presses a key in code from inside another key's handler (ProcessClick
    // with the Program origin); a failure that ends that press ends the
    // calling handler too (see KeyDispatch.h).
    void pressInCode(ZQ_CalcButton* key);


    // ---- stopwatch and menus ----
    bool mStopWatchStarted = false;   // the stopwatch runs
    // Pops a menu-strip pop-up up at the bottom-left corner of `key` and
    // returns the chosen item's name ("" when dismissed).
    QString tapeMenuChoice(class QMenu& menu, const ZQ_CalcButton* key);
    QPoint tapeMenuPoint(const ZQ_CalcButton* key) const;

    // ---- bases ----
    // The one handler behind the Dec, Hex, Bin and Oct keys: switches the
    // display, the status fields, the bar and the keys to `base`.
    void SelectNumberSystem(int base);
    // The average, memory and running-total fields written again from their
    // registers in the current base and symbols.
    void ShowRegisterTexts();
    // True once the two's-complement view ends itself on loss of focus.
    bool mComplementWatch = false;

protected:
    Window_Main();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Construction hooks.
    void Layout();
    void CreateControls();
    void createFrameAndKeypad();
    void createFunctionKeys();
    void createMenuStripAndDisplay();
    void BindHandlers();
    void OpenControls();

    // Shell helpers.
    void setStatusArrangement(bool wide);
    void recordLayouts();
    void applyLocks(const QSize& content);
    void applyFixedSize(bool tapeWanted, bool stopWatchWanted);
    void applyProportional(bool tapeWanted, bool stopWatchWanted);
    RubberViews* layoutFor(bool tape, bool stopWatch) const;
    void contentResized();
    void fitToScreen();
    bool onScreen() const;   // the window with its frame lies in the screen's free area
    void showDate();
    void applyWindowLevel(bool floating);
    ZQ_CalcButton* routeTarget(int target) const;
    static QString keyText(const QKeyEvent* event);
    void keyDownEvent(const QKeyEvent* event);
    void keyUpEvent(const QKeyEvent* event);
    void paintMenuTriangle(ZQ_CalcButton* key, QPainter& g);
    void paintPicture(ZQ_CalcButton* key, QPainter& g, const QImage& picture);

    ZQ_CalcButton* newKey(QWidget* parent, const char* name, int left, int top, int width, int height);
    ControlMaker maker();   // creates controls at their designed bounds into mControls and mLocks

    QList<QObject*> mControls;
    QList<ZQ_CalcButton*> mKeyAreaKeys;
    EdgeLocks* mLocks = nullptr;
    std::unique_ptr<ClockTimer> mGeometryStore;   // stores size/position once a drag ends
    bool mStoreGeometry = false;                  // set once the window is first shown
    QSize mSettledSize;                           // the content size stored last
    QPoint mSettledPos;                           // the position stored last
    QSize mContentMin;
    QSize mContentMax;
    QWidget* mContent = nullptr;

    // The arrangement ChangeDisplay applied last (taken from the settings on
    // the window's first call).
    bool sArrangementKnown = false;
    bool sShowTape = true;
    bool sShowStopWatch = true;
    // The window's scale across pane steps, one per side.
    PaneStep mWidthStep;
    PaneStep mHeightStep;

    // The key each physical key (by scan code) last showed pressed, so its
    // release takes the look off even when Shift was let go first.
    QHash<quint32, ZQ_CalcButton*> mHeldKeys;
    quint32 mPressScanCode = 0;   // the key being pressed now, 0 when unknown

    // Main-timer tick state (kept per window).
    bool mTickInitialize = true;
    int mTickMs = 0;
    int mTickS = 0;

    bool mWindowLevelFloating = false;

    // Every key's Click handler runs through it: no exception leaves a key.
    KeyDispatch mKeyDispatch;

    // Helpers of the role files (each defined in its file).
    static KeyRoute::State routeState(const Window_Main& w, Qt::KeyboardModifiers m);
    static void openTapeFile(Window_Main& w);
    static void saveTapeFile(Window_Main& w);
    static void printTape(Window_Main& w);
    // A dual key: its letter in base 16 (its second state), else the
    // engine's key.
    static void runDualKey(Window_Main& w, ZQ_CalcButton* button, void (Operators::OperatorEngine::*key)());

    // Draws the display's state into LCD_Main and ZQ_CalcButton_AC.
    void drawDisplay();
};
