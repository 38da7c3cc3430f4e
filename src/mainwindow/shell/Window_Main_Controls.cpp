// The main window's 76 controls: creation in three batches, in creation
// order, with their bounds, looks and edge locks, and the binding of their
// events to the window's handlers.

#include "mainwindow/shell/Window_Main.h"

#include "controls/ControlMaker.h"
#include "controls/EdgeLocks.h"
#include "controls/ZQ_Group.h"
#include "mainwindow/shell/Rectangle.h"
#include "mainwindow/shell/RoundRectangle.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/Clock.h"
#include "controls/RubberViews.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// Short aliases for the edge-lock flags. They are OR-ed together for mLocks->setLocks, so L | T |
// R keeps a control on the left, top and right edges, and it widens with the window.
constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;

using ControlLooks::rgb;

// A key of the key area: Arc 8, border and shadow, centred caption,
// Padding 2, border 0x515151, caption 0x676767.
struct KeyLook {
    const char* text;
    // When this is nullptr, keyAreaLook skips setText2, so the "Untitled" set by newKey stays. An
    // empty string instead sets an empty second caption, as ShowTape and ShowStopWatch do.
    const char* text2;   // nullptr: "Untitled"
    // Copied into the key's TextSize. The tables use 12, 14, 16 or 18.
    double size;
    // A hex colour passed through rgb to become the key's ColorBackground. The border and caption
    // colours are shared and come from keyAreaLook.
    unsigned face;
};

// One key of a creation table: the member it is kept in, its name, its
// bounds and its look.
struct KeySpec {
    // The address of the Window_Main member, so the creation loop can store the new key straight
    // into it.
    ZQ_CalcButton** member;
    const char* name;
    int left;
    int top;
    int width;
    int height;
    KeyLook look;
};

}   // namespace

// Each call builds a new ControlMaker over the content widget and the locks. It also gets the
// address of mControls, the list that SetArcs and OpenControls walk.
ControlMaker Window_Main::maker() { return ControlMaker(mContent, mLocks, &mControls); }

// Every ZQ_CalcButton in this window is made here first. The look helpers then override the
// defaults set below, except the "Untitled" second caption, which statusField clears and
// keyAreaLook replaces only when text2 is given.
ZQ_CalcButton* Window_Main::newKey(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* k = maker().control<ZQ_CalcButton>(parent, name, QRect(left, top, width, height));
    k->DarkModeCompatible = false;
    k->TextFont = QStringLiteral("System");
    k->setText2(QStringLiteral("Untitled"));
    return k;
}

namespace {

// Applies the shared key-area look, then the per-key face, size and caption from the table. It
// returns the key so one expression can wrap newKey. For example, AC gets face 0xFFC58A, size 16,
// caption "AC" and second caption "CE".
ZQ_CalcButton* keyAreaLook(ZQ_CalcButton* k, const KeyLook& look)
{
    k->Arc = 8;
    k->Border = true;
    k->Shadow = true;
    k->Label = false;
    k->Bold = false;
    k->TextAlign = 1;
    k->Padding = 2;
    k->ColorBorder = rgb(0x515151);
    k->TextColor = rgb(0x676767);
    k->ColorBackground = rgb(look.face);
    k->TextSize = look.size;
    k->setText(QString::fromUtf8(look.text));
    if (look.text2)
        k->setText2(QString::fromUtf8(look.text2));
    return k;
}

// The small dark keys of the top bar and the stopwatch row.
void darkKey(ZQ_CalcButton* k, int padding)
{
    k->Padding = padding;
    k->TextColor = rgb(0xFFFFFF);
}

// A flat field of the status bar: no border, shadow or arc, padding 6. The second caption is
// emptied, which removes the "Untitled" that newKey set.
void statusField(ZQ_CalcButton* f, const char* text)
{
    f->TextSize = 12;
    f->ColorBackground = rgb(0xE4E4E4);
    f->ColorBorder = rgb(0xA9A9A9);
    f->Border = false;
    f->Shadow = false;
    f->Label = true;
    f->Arc = 0;
    f->Padding = 6;
    f->TextColor = rgb(0x7D7D7D);
    f->TextAlign = 0;
    f->setText(QString::fromUtf8(text));
    f->setText2(QString());
}

// Border and face get the same colour, so the border blends into the face. The second caption is
// left alone; only LCD_History sets its own afterwards.
void displayField(ZQ_CalcButton* f, const char* text, double size, unsigned face)
{
    f->Label = true;
    f->Shadow = false;
    f->Border = true;
    f->ColorBackground = rgb(face);
    f->ColorBorder = rgb(face);
    f->Padding = 6;
    f->Arc = 2;
    f->TextColor = rgb(0x000000);
    f->Bold = false;
    f->TextAlign = 1;
    f->TextSize = size;
    f->setText(QString::fromUtf8(text));
}

// Look of the menu strip's keys. Help and Options pass align 0, while File, Copy and Paste pass 1.
void menuKey(ZQ_CalcButton* k, const char* text, int align)
{
    k->TextSize = 11;
    k->Bold = true;
    k->ColorBackground = rgb(0x969696);
    k->ColorBorder = rgb(0x8C8C8C);
    k->TextColor = rgb(0xFFFFFF);
    k->Arc = 8;
    k->Padding = 6;
    k->Border = true;
    k->Shadow = true;
    k->Label = false;
    k->TextAlign = align;
    k->setText(QString::fromUtf8(text));
}

}   // namespace

// The order is required: batch two parents its keys to Rectangle_Buttons from batch one, and batch
// three parents the menu keys to Rectangle_Menu from batch two. BindHandlers reads the members
// these batches fill, so it must run after them.
void Window_Main::CreateControls()
{
    createFrameAndKeypad();
    createFunctionKeys();
    createMenuStripAndDisplay();
}

// Controls 1 to 30: the frame, the status bar and the tape, the clear,
// operator and digit keys.
void Window_Main::createFrameAndKeypad()
{
    QWidget* c = mContent;
    ControlMaker make = maker();

    // The divider is created hidden. Its colours only matter once something shows it.
    Rectangle_Divider_Main = make.control<Rectangle>(c, "Rectangle_Divider_Main", {0, 25, 549, 2});
    mLocks->setLocks(Rectangle_Divider_Main, L | T | R);
    Rectangle_Divider_Main->setVisible(false);
    Rectangle_Divider_Main->FillColor = rgb(0xFFFFFF);
    Rectangle_Divider_Main->BorderThickness = 1;
    Rectangle_Divider_Main->TopLeftColor = rgb(0xEFF5EF);
    Rectangle_Divider_Main->BottomRightColor = rgb(0xE3EEE3);

    // Locked left, right and bottom, so the bar follows the window's lower edge and stretches with
    // its width.
    Rectangle_StatusBar = make.control<Rectangle>(c, "Rectangle_StatusBar", {0, 334, 549, 22});
    mLocks->setLocks(Rectangle_StatusBar, L | R | B);
    Rectangle_StatusBar->FillColor = rgb(0xE4E4E4);
    Rectangle_StatusBar->BorderThickness = 0;

    // All status fields share top 335 and height 20, so the table holds only what differs.
    struct StatusSpec {
        ZQ_CalcButton** member;
        const char* name;
        int left;
        int width;
        const char* text;
    };
    const StatusSpec status[] = {
        {&Status_Items, "Status_Items", 271, 90, "Count: 0"}, {&Status_Avg, "Status_Avg", 137, 130, "Avg: 0"},
        {&Status_Mem, "Status_Mem", 3, 130, "Mem: 0"},        {&Status_Date, "Status_Date", 476, 70, ""},
        {&Status_RT, "Status_RT", 364, 108, "Count: 0"},
    };
    // Each field is parented to the status bar, given the flat look and locked left and bottom.
    // Status_Date then becomes the only field with TextAlign 2.
    for (const StatusSpec& s : status) {
        *s.member = newKey(Rectangle_StatusBar, s.name, s.left, 335, s.width, 20);
        statusField(*s.member, s.text);
        mLocks->setLocks(*s.member, L | B);
    }
    Status_Date->TextAlign = 2;
    Status_RT->setToolTip(QStringLiteral("Running Total"));

    // The ticker calls Timer_StopWatch_Action through a lambda that captures this. make.add
    // registers it by name without bounds.
    Timer_StopWatch = make.add(new ClockTicker([this] { Timer_StopWatch_Action(); }, this), "Timer_StopWatch");
    Timer_StopWatch->setInterval(10);

    // The first of the four RubberViews. The other three are added at the end of batch three.
    RubberViews_Full = make.add(new RubberViews(this), "RubberViews_Full");

    // Locked on all four edges, so the key panel grows both ways. Its fill 0x969696 lasts only
    // until Rectangle_Buttons_Open replaces it with the content palette's Window colour.
    Rectangle_Buttons = make.control<Rectangle>(c, "Rectangle_Buttons", {2, 85, 545, 247});
    mLocks->setLocks(Rectangle_Buttons, L | T | R | B);
    Rectangle_Buttons->FillColor = rgb(0x969696);
    Rectangle_Buttons->BorderThickness = 0;

    // The tape's frame, inside the key panel. OpenControls later calls its Event_Open.
    ZQ_Group1 = make.control<ZQ_Group>(Rectangle_Buttons, "ZQ_Group1", {287, 87, 260, 243});
    mLocks->setLocks(ZQ_Group1, L | T | R);
    ZQ_Group1->BorderColor = rgb(0x808080);
    ZQ_Group1->BorderWidth = 1;
    ZQ_Group1->orgWidth = 0;
    ZQ_Group1->orgHeight = 0;

    Listbox_Tape = make.control<TapeList>(ZQ_Group1, "Listbox_Tape", {288, 88, 258, 241});
    mLocks->setLocks(Listbox_Tape, L | T | R);

    // Creation order here is also the order of mKeyAreaKeys. The grid's columns are at 97, 145,
    // 192 and 239 and its rows at 149, 179, 209, 239 and 269. Equals is 58 tall, so from 239 it
    // ends at 297, the bottom of the 269 row (269 + 28).
    const KeySpec keys[] = {
        {&ZQ_CalcButton_AC, "ZQ_CalcButton_AC", 97, 149, 45, 28, {"AC", "CE", 16, 0xFFC58A}},
        {&ZQ_CalcButton_Del, "ZQ_CalcButton_Del", 145, 149, 45, 28, {"DEL", nullptr, 16, 0xFFC58A}},
        {&ZQ_CalcButton_Divide, "ZQ_CalcButton_Divide", 192, 149, 45, 28, {"/", nullptr, 16, 0xF0E8D1}},
        {&ZQ_CalcButton_Multiply, "ZQ_CalcButton_Multiply", 239, 149, 45, 28, {"x", nullptr, 16, 0xF0E8D1}},
        {&ZQ_CalcButton_Minus, "ZQ_CalcButton_Minus", 239, 179, 45, 28, {"-", nullptr, 16, 0xF0E8D1}},
        {&ZQ_CalcButton_Plus, "ZQ_CalcButton_Plus", 239, 209, 45, 28, {"+", nullptr, 16, 0xF0E8D1}},
        {&ZQ_CalcButton_9, "ZQ_CalcButton_9", 192, 179, 45, 28, {"9", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_8, "ZQ_CalcButton_8", 145, 179, 45, 28, {"8", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_7, "ZQ_CalcButton_7", 97, 179, 45, 28, {"7", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_6, "ZQ_CalcButton_6", 192, 209, 45, 28, {"6", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_5, "ZQ_CalcButton_5", 145, 209, 45, 28, {"5", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_4, "ZQ_CalcButton_4", 97, 209, 45, 28, {"4", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_Equals, "ZQ_CalcButton_Equals", 239, 239, 45, 58, {"=", nullptr, 16, 0xF0E8D1}},
        {&ZQ_CalcButton_Dot, "ZQ_CalcButton_Dot", 192, 269, 45, 28, {".", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_3, "ZQ_CalcButton_3", 192, 239, 45, 28, {"3", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_0, "ZQ_CalcButton_0", 145, 269, 45, 28, {"0", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_2, "ZQ_CalcButton_2", 145, 239, 45, 28, {"2", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_1, "ZQ_CalcButton_1", 97, 239, 45, 28, {"1", nullptr, 16, 0xEEEEEE}},
    };
    // Every key made here is appended to mKeyAreaKeys, the list SetBold walks. Menu keys, status
    // fields and display fields are not in it, so SetBold leaves them alone.
    for (const KeySpec& k : keys) {
        *k.member = keyAreaLook(newKey(Rectangle_Buttons, k.name, k.left, k.top, k.width, k.height), k.look);
        mKeyAreaKeys.append(*k.member);
    }
    // Per-key override, made after keyAreaLook so it is not reset to 0x515151.
    ZQ_CalcButton_1->ColorBorder = rgb(0x474747);
}

// Controls 31 to 60: the sign, memory, tape, function, stopwatch,
// side-window, base and pane keys, and the menu strip's frame.
void Window_Main::createFunctionKeys()
{
    QWidget* c = mContent;
    ControlMaker make = maker();
    // Left columns at 3 and 50 continue the grid. The stopwatch row sits at top 305 and is 24
    // tall. The base keys are 33 wide, stepping 35 from left 3.
    const KeySpec keys[] = {
        {&ZQ_CalcButton_PosNeg, "ZQ_CalcButton_PosNeg", 97, 269, 45, 28, {"+/-", nullptr, 16, 0xEEEEEE}},
        {&ZQ_CalcButton_MClear, "ZQ_CalcButton_MClear", 97, 119, 45, 28, {"MC", nullptr, 16, 0xB5BCF2}},
        {&ZQ_CalcButton_MRecall, "ZQ_CalcButton_MRecall", 145, 119, 45, 28, {"MR", nullptr, 16, 0xB5BCF2}},
        {&ZQ_CalcButton_MPlus, "ZQ_CalcButton_MPlus", 192, 119, 45, 28, {"M+", nullptr, 16, 0xB5BCF2}},
        {&ZQ_CalcButton_MMinus, "ZQ_CalcButton_MMinus", 239, 119, 45, 28, {"M-", nullptr, 16, 0xB5BCF2}},
        {&ZQ_CalcButton_CT, "ZQ_CalcButton_CT", 3, 149, 45, 28, {"CT", nullptr, 14, 0x52FCCD}},
        {&ZQ_CalcButton_Feed, "ZQ_CalcButton_Feed", 3, 119, 45, 28, {"FEED", nullptr, 14, 0x52FCCD}},
        {&ZQ_CalcButton_Tax_D, "ZQ_CalcButton_Tax_D", 50, 179, 45, 28, {"Tax", "D", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_Chg_C, "ZQ_CalcButton_Chg_C", 50, 209, 45, 28, {"Chg", "C", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_Per_B, "ZQ_CalcButton_Per_B", 50, 239, 45, 28, {"%", "B", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_Inv_A, "ZQ_CalcButton_Inv_A", 50, 269, 45, 28, {"1/x", "A", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_SWReset, "ZQ_CalcButton_SWReset", 239, 305, 45, 24, {"Reset", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_SWTime, "ZQ_CalcButton_SWTime", 97, 305, 139, 24, {"00:00:00:00", nullptr, 18, 0x636363}},
        {&ZQ_CalcButton_SWLap, "ZQ_CalcButton_SWLap", 50, 305, 45, 24, {"Lap", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_SWStartStop, "ZQ_CalcButton_SWStartStop", 3, 305, 45, 24, {"Start", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_Area, "ZQ_CalcButton_Area", 3, 209, 45, 28, {"Area", nullptr, 14, 0xFFB3B3}},
        {&ZQ_CalcButton_Conv, "ZQ_CalcButton_Conv", 3, 179, 45, 28, {"Cnv", nullptr, 14, 0xFFB3B3}},
        {&ZQ_CalcButton_Vol, "ZQ_CalcButton_Vol", 3, 239, 45, 28, {"Vol", nullptr, 14, 0xFFB3B3}},
        {&ZQ_CalcButton_Loan, "ZQ_CalcButton_Loan", 3, 269, 45, 28, {"Loan", nullptr, 14, 0xFFB3B3}},
        {&ZQ_CalcButton_Dec, "ZQ_CalcButton_Dec", 3, 87, 33, 24, {"Dec", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_Hex, "ZQ_CalcButton_Hex", 38, 87, 33, 24, {"Hex", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_Bin, "ZQ_CalcButton_Bin", 73, 87, 33, 24, {"Bin", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_Oct, "ZQ_CalcButton_Oct", 108, 87, 33, 24, {"Oct", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_SqRt_E, "ZQ_CalcButton_SqRt_E", 50, 149, 45, 28, {"SqRt", "E", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_Sq_F, "ZQ_CalcButton_Sq_F", 50, 119, 45, 28, {"Sq", "F", 14, 0xF0E8D1}},
        {&ZQ_CalcButton_TopMost, "ZQ_CalcButton_TopMost", 192, 87, 35, 24, {"", nullptr, 12, 0x636363}},
        {&ZQ_CalcButton_Floats, "ZQ_CalcButton_Floats", 155, 87, 35, 24, {"F", nullptr, 14, 0x636363}},
        {&ZQ_CalcButton_ShowTape, "ZQ_CalcButton_ShowTape", 262, 87, 21, 24, {"", "", 14, 0x636363}},
        {&ZQ_CalcButton_ShowStopWatch, "ZQ_CalcButton_ShowStopWatch", 239, 87, 21, 24, {"", "", 14, 0x636363}},
    };
    for (const KeySpec& k : keys) {
        *k.member = keyAreaLook(newKey(Rectangle_Buttons, k.name, k.left, k.top, k.width, k.height), k.look);
        mKeyAreaKeys.append(*k.member);
    }
    // Border overrides run after the loop, because keyAreaLook would otherwise reset them.
    ZQ_CalcButton_Per_B->ColorBorder = rgb(0x474747);
    ZQ_CalcButton_Sq_F->ColorBorder = rgb(0x474747);
    ZQ_CalcButton_CT->setToolTip(QStringLiteral("Makes for easier addition on Laptops with no Numeric Keypad"));
    ZQ_CalcButton_Chg_C->setToolTip(QStringLiteral("Calculate change to give back (g)"));
    // Conv also gets a custom Paint handler in BindHandlers.
    ZQ_CalcButton_Conv->TextAlign = 0;
    ZQ_CalcButton_Conv->Padding = 7;
    // keyAreaLook already set Padding 2, so for the stopwatch keys only the white caption changes.
    for (ZQ_CalcButton* k :
         {ZQ_CalcButton_SWReset, ZQ_CalcButton_SWTime, ZQ_CalcButton_SWLap, ZQ_CalcButton_SWStartStop})
        darkKey(k, 2);
    for (ZQ_CalcButton* k : {ZQ_CalcButton_Dec, ZQ_CalcButton_Hex, ZQ_CalcButton_Bin, ZQ_CalcButton_Oct,
                             ZQ_CalcButton_TopMost, ZQ_CalcButton_ShowTape, ZQ_CalcButton_ShowStopWatch})
        darkKey(k, 6);
    // paintMenuTriangle places the triangle at width − (Padding + 6). For Floats that is 35 − 14 =
    // 21, so its rows run from x 21 to 26.
    darkKey(ZQ_CalcButton_Floats, 8);
    ZQ_CalcButton_Floats->TextAlign = 0;
    // SWTime is not in BindHandlers' click table, so pressing it runs no handler.
    ZQ_CalcButton_SWTime->Label = true;
    ZQ_CalcButton_SWTime->Bold = true;
    ZQ_CalcButton_SWTime->TextFont = QStringLiteral("Courier");
    // Lap and Reset start disabled, like the two keys below.
    ZQ_CalcButton_SWLap->setEnabled(false);
    ZQ_CalcButton_SWReset->setEnabled(false);
    ZQ_CalcButton_ShowStopWatch->setToolTip(QStringLiteral("Hide Stopwatch"));
    ZQ_CalcButton_ShowTape->setToolTip(QStringLiteral("Hide Tape"));
    // Start-up enables these two once the panes are arranged.
    ZQ_CalcButton_ShowTape->setEnabled(false);
    ZQ_CalcButton_SWStartStop->setEnabled(false);

    // Made last in batch two because batch three parents the menu keys to it.
    Rectangle_Menu = make.control<Rectangle>(c, "Rectangle_Menu", {0, 0, 549, 27});
    mLocks->setLocks(Rectangle_Menu, L | T | R);
    Rectangle_Menu->FillColor = rgb(0x969696);
    Rectangle_Menu->BorderThickness = 1;
    Rectangle_Menu->TopLeftColor = rgb(0x969696);
    Rectangle_Menu->BottomRightColor = rgb(0x868686);
}

// Controls 61 to 76: the menu strip's keys and the display.
void Window_Main::createMenuStripAndDisplay()
{
    QWidget* c = mContent;
    ControlMaker make = maker();

    // Help and Options are locked top and right, so they stay at the right edge as the window
    // widens. Help's triangle lands at 50 − (6 + 6) = 38.
    ZQ_CalcButton_Help = newKey(Rectangle_Menu, "ZQ_CalcButton_Help", 496, 1, 50, 25);
    menuKey(ZQ_CalcButton_Help, "Help", 0);
    mLocks->setLocks(ZQ_CalcButton_Help, T | R);
    ZQ_CalcButton_MenuOptions = newKey(Rectangle_Menu, "ZQ_CalcButton_MenuOptions", 429, 1, 65, 25);
    menuKey(ZQ_CalcButton_MenuOptions, "Options", 0);
    mLocks->setLocks(ZQ_CalcButton_MenuOptions, T | R);
    // Paste, Copy and File get no setLocks call here.
    ZQ_CalcButton_MenuPaste = newKey(Rectangle_Menu, "ZQ_CalcButton_MenuPaste", 97, 1, 45, 25);
    menuKey(ZQ_CalcButton_MenuPaste, "Paste", 1);
    ZQ_CalcButton_MenuCopy = newKey(Rectangle_Menu, "ZQ_CalcButton_MenuCopy", 50, 1, 45, 25);
    menuKey(ZQ_CalcButton_MenuCopy, "Copy", 1);
    ZQ_CalcButton_MenuFile = newKey(Rectangle_Menu, "ZQ_CalcButton_MenuFile", 3, 1, 45, 25);
    // The caption carries two trailing spaces. The key's triangle is drawn at 45 − 12 = 33.
    menuKey(ZQ_CalcButton_MenuFile, "File  ", 1);

    // SetArcs writes both corners of every RoundRectangle it finds in mControls, so these 6s last
    // only until SetArcs runs.
    RoundRectangle_LCD = make.control<RoundRectangle>(c, "RoundRectangle_LCD", {2, 27, 545, 56});
    mLocks->setLocks(RoundRectangle_LCD, L | T | R);
    RoundRectangle_LCD->FillColor = rgb(0xCCCC66);
    RoundRectangle_LCD->BorderColor = rgb(0xC0C0C0);
    RoundRectangle_LCD->BorderThickness = 1;
    RoundRectangle_LCD->CornerWidth = 6;
    RoundRectangle_LCD->CornerHeight = 6;

    // It shares bounds (8, 32, 38, 16) with LCD_Keyboard, which is created hidden. Border is
    // turned off after displayField has turned it on.
    LCD_LastCommand = newKey(RoundRectangle_LCD, "LCD_LastCommand", 8, 32, 38, 16);
    displayField(LCD_LastCommand, "AC", 12, 0xCCCC66);
    LCD_LastCommand->Border = false;
    LCD_LastCommand->ColorBorder = rgb(0xCCCCCC);
    LCD_LastCommand->Arc = 6;

    // The only visible display field with face 0xDFDFA2; LCD_Keyboard shares it but is hidden.
    LCD_Mode = newKey(RoundRectangle_LCD, "LCD_Mode", 8, 61, 38, 16);
    displayField(LCD_Mode, "Dec", 12, 0xDFDFA2);

    // Locked left, top and right so the main readout widens with the window. It is the only
    // control whose mouse events are bound.
    LCD_Main = newKey(RoundRectangle_LCD, "LCD_Main", 44, 48, 499, 32);
    displayField(LCD_Main, "0", 24, 0xCCCC66);
    LCD_Main->Bold = true;
    LCD_Main->TextAlign = 2;
    mLocks->setLocks(LCD_Main, L | T | R);

    // Bold is not set here, and its second caption replaces the "Untitled" from newKey.
    LCD_History = newKey(RoundRectangle_LCD, "LCD_History", 53, 32, 490, 16);
    displayField(LCD_History, "0", 12, 0xCCCC66);
    LCD_History->setText2(QStringLiteral("Hex: 0  Bin: 0  Hex: 0"));
    LCD_History->TextColor = rgb(0x747474);
    LCD_History->TextAlign = 2;
    // The history grows at its end, which is what the user reads.
    LCD_History->ShowEnd = true;
    mLocks->setLocks(LCD_History, L | T | R);

    // It overlaps LCD_LastCommand and starts hidden, so only one of the two shows at that spot.
    LCD_Keyboard = newKey(RoundRectangle_LCD, "LCD_Keyboard", 8, 32, 38, 16);
    displayField(LCD_Keyboard, "Dec", 10, 0xDFDFA2);
    LCD_Keyboard->setVisible(false);

    // These views are added without bounds, after every control exists.
    RubberViews_NoTape = make.add(new RubberViews(this), "RubberViews_NoTape");
    RubberViews_NoTape_NoStopWatch = make.add(new RubberViews(this), "RubberViews_NoTape_NoStopWatch");
    RubberViews_NoStopWatch = make.add(new RubberViews(this), "RubberViews_NoStopWatch");

    // Interval 100 ms. Its timeout is connected in BindHandlers; it is not started here.
    Timer_Main = make.add(new QTimer(this), "Timer_Main");
    Timer_Main->setInterval(100);

    // Its left edge at −41 with width 27 puts it wholly left of its parent's edge, out of sight.
    // It can still take focus.
    TextField_KeyboardInput = make.control<QLineEdit>(c, "TextField_KeyboardInput", {-41, 117, 27, 22});
    // StrongFocus lets it take focus. With the input method off, keys arrive as plain key events.
    // The event filter sends its events to Window_Main's eventFilter first.
    TextField_KeyboardInput->setFocusPolicy(Qt::StrongFocus);
    TextField_KeyboardInput->setAttribute(Qt::WA_InputMethodEnabled, false);
    TextField_KeyboardInput->installEventFilter(this);
}

void Window_Main::BindHandlers()
{
    using K = ZQ_CalcButton;
    using W = Window_Main;

    // Keys not listed here, such as SWTime, the display fields and the status fields, get no Click
    // handler.
    const std::pair<K*, void (W::*)(int, int, K::ClickOrigin)> clicks[] = {
        {ZQ_CalcButton_AC, &W::ZQ_CalcButton_AC_Click},
        {ZQ_CalcButton_Del, &W::ZQ_CalcButton_Del_Click},
        {ZQ_CalcButton_Divide, &W::ZQ_CalcButton_Divide_Click},
        {ZQ_CalcButton_Multiply, &W::ZQ_CalcButton_Multiply_Click},
        {ZQ_CalcButton_Minus, &W::ZQ_CalcButton_Minus_Click},
        {ZQ_CalcButton_Plus, &W::ZQ_CalcButton_Plus_Click},
        {ZQ_CalcButton_9, &W::ZQ_CalcButton_9_Click},
        {ZQ_CalcButton_8, &W::ZQ_CalcButton_8_Click},
        {ZQ_CalcButton_7, &W::ZQ_CalcButton_7_Click},
        {ZQ_CalcButton_6, &W::ZQ_CalcButton_6_Click},
        {ZQ_CalcButton_5, &W::ZQ_CalcButton_5_Click},
        {ZQ_CalcButton_4, &W::ZQ_CalcButton_4_Click},
        {ZQ_CalcButton_Equals, &W::ZQ_CalcButton_Equals_Click},
        {ZQ_CalcButton_Dot, &W::ZQ_CalcButton_Dot_Click},
        {ZQ_CalcButton_3, &W::ZQ_CalcButton_3_Click},
        {ZQ_CalcButton_0, &W::ZQ_CalcButton_0_Click},
        {ZQ_CalcButton_2, &W::ZQ_CalcButton_2_Click},
        {ZQ_CalcButton_1, &W::ZQ_CalcButton_1_Click},
        {ZQ_CalcButton_PosNeg, &W::ZQ_CalcButton_PosNeg_Click},
        {ZQ_CalcButton_MClear, &W::ZQ_CalcButton_MClear_Click},
        {ZQ_CalcButton_MRecall, &W::ZQ_CalcButton_MRecall_Click},
        {ZQ_CalcButton_MPlus, &W::ZQ_CalcButton_MPlus_Click},
        {ZQ_CalcButton_MMinus, &W::ZQ_CalcButton_MMinus_Click},
        {ZQ_CalcButton_CT, &W::ZQ_CalcButton_CT_Click},
        {ZQ_CalcButton_Feed, &W::ZQ_CalcButton_Feed_Click},
        {ZQ_CalcButton_Tax_D, &W::ZQ_CalcButton_Tax_D_Click},
        {ZQ_CalcButton_Chg_C, &W::ZQ_CalcButton_Chg_C_Click},
        {ZQ_CalcButton_Per_B, &W::ZQ_CalcButton_Per_B_Click},
        {ZQ_CalcButton_Inv_A, &W::ZQ_CalcButton_Inv_A_Click},
        {ZQ_CalcButton_SWReset, &W::ZQ_CalcButton_SWReset_Click},
        {ZQ_CalcButton_SWLap, &W::ZQ_CalcButton_SWLap_Click},
        {ZQ_CalcButton_SWStartStop, &W::ZQ_CalcButton_SWStartStop_Click},
        {ZQ_CalcButton_Area, &W::ZQ_CalcButton_Area_Click},
        {ZQ_CalcButton_Conv, &W::ZQ_CalcButton_Conv_Click},
        {ZQ_CalcButton_Vol, &W::ZQ_CalcButton_Vol_Click},
        {ZQ_CalcButton_Loan, &W::ZQ_CalcButton_Loan_Click},
        {ZQ_CalcButton_Dec, &W::ZQ_CalcButton_Dec_Click},
        {ZQ_CalcButton_Hex, &W::ZQ_CalcButton_Hex_Click},
        {ZQ_CalcButton_Bin, &W::ZQ_CalcButton_Bin_Click},
        {ZQ_CalcButton_Oct, &W::ZQ_CalcButton_Oct_Click},
        {ZQ_CalcButton_SqRt_E, &W::ZQ_CalcButton_SqRt_E_Click},
        {ZQ_CalcButton_Sq_F, &W::ZQ_CalcButton_Sq_F_Click},
        {ZQ_CalcButton_TopMost, &W::ZQ_CalcButton_TopMost_Click},
        {ZQ_CalcButton_Floats, &W::ZQ_CalcButton_Floats_Click},
        {ZQ_CalcButton_ShowTape, &W::ZQ_CalcButton_ShowTape_Click},
        {ZQ_CalcButton_ShowStopWatch, &W::ZQ_CalcButton_ShowStopWatch_Click},
        {ZQ_CalcButton_Help, &W::ZQ_CalcButton_Help_Click},
        {ZQ_CalcButton_MenuOptions, &W::ZQ_CalcButton_MenuOptions_Click},
        {ZQ_CalcButton_MenuPaste, &W::ZQ_CalcButton_MenuPaste_Click},
        {ZQ_CalcButton_MenuCopy, &W::ZQ_CalcButton_MenuCopy_Click},
        {ZQ_CalcButton_MenuFile, &W::ZQ_CalcButton_MenuFile_Click},
    };
    // Each press runs as a whole inside the key dispatch, so that a failure
    // is reported there and never unwinds through Qt's frames.
    for (const auto& [key, handler] : clicks) {
        // Structured bindings cannot be captured directly before C++20, so key and handler are
        // copied into init-captures.
        connect(key, &K::Click, this, [this, key = key, handler = handler](int x, int y, K::ClickOrigin origin) {
            mKeyDispatch.run([&] {
                // Only user clicks are reported through userPressedKey. Clicks sent by pressInCode
                // carry ClickOrigin::Program and skip it.
                if (origin == K::ClickOrigin::User)
                    userPressedKey(key);
                (this->*handler)(x, y, origin);
            });
        });
    }

    // These six keys also have an Open handler. It is connected directly, not through
    // mKeyDispatch.
    const std::pair<K*, void (W::*)()> opens[] = {
        {ZQ_CalcButton_Divide, &W::ZQ_CalcButton_Divide_Open},
        {ZQ_CalcButton_Multiply, &W::ZQ_CalcButton_Multiply_Open},
        {ZQ_CalcButton_Dot, &W::ZQ_CalcButton_Dot_Open},
        {ZQ_CalcButton_PosNeg, &W::ZQ_CalcButton_PosNeg_Open},
        {ZQ_CalcButton_SqRt_E, &W::ZQ_CalcButton_SqRt_E_Open},
        {ZQ_CalcButton_Sq_F, &W::ZQ_CalcButton_Sq_F_Open},
    };
    for (const auto& [key, handler] : opens)
        connect(key, &K::Open, this, handler);

    // Floats, Help, MenuOptions and MenuFile draw their menu triangle through paintMenuTriangle.
    // TopMost draws its pin picture.
    const std::pair<K*, void (W::*)(QPainter&)> paints[] = {
        {ZQ_CalcButton_Conv, &W::ZQ_CalcButton_Conv_Paint},
        {ZQ_CalcButton_TopMost, &W::ZQ_CalcButton_TopMost_Paint},
        {ZQ_CalcButton_Floats, &W::ZQ_CalcButton_Floats_Paint},
        {ZQ_CalcButton_ShowTape, &W::ZQ_CalcButton_ShowTape_Paint},
        {ZQ_CalcButton_ShowStopWatch, &W::ZQ_CalcButton_ShowStopWatch_Paint},
        {ZQ_CalcButton_Help, &W::ZQ_CalcButton_Help_Paint},
        {ZQ_CalcButton_MenuOptions, &W::ZQ_CalcButton_MenuOptions_Paint},
        {ZQ_CalcButton_MenuFile, &W::ZQ_CalcButton_MenuFile_Paint},
    };
    for (const auto& [key, handler] : paints)
        connect(key, &K::Paint, this, handler);

    connect(LCD_Main, &K::MouseDown, this, &W::LCD_Main_MouseDown);
    connect(LCD_Main, &K::MouseUp, this, &W::LCD_Main_MouseUp);
    connect(LCD_Main, &K::MouseEnter, this, &W::LCD_Main_MouseEnter);
    connect(LCD_Main, &K::MouseExit, this, &W::LCD_Main_MouseExit);
    // Timer_Main_Action runs on each timeout once something starts Timer_Main.
    connect(Timer_Main, &QTimer::timeout, this, &W::Timer_Main_Action);
}

// The click goes out as ClickOrigin::Program, so the click lambda runs the handler without calling
// userPressedKey.
void Window_Main::pressInCode(ZQ_CalcButton* key)
{
    mKeyDispatch.pressInCode([key] { key->ProcessClick(ZQ_CalcButton::ClickOrigin::Program); });
}

// What each control does when the window opens, before the window's own
// Open: the keys' Open (glyph captions), the key panel's colour, the tape's
// font, the group's designed size.
void Window_Main::OpenControls()
{
    // The panel's colour is set first. Every ZQ_CalcButton in mControls, including status and
    // display fields, gets Event_Open last.
    Rectangle_Buttons_Open();
    ZQ_Group1->Event_Open();
    Listbox_Tape_Open();
    for (QObject* o : std::as_const(mControls))
        if (auto* k = qobject_cast<ZQ_CalcButton*>(o))
            k->Event_Open();
}
