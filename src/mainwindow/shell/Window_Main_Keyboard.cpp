// Keyboard capture: every key typed into the hidden key field (or sent to
// the window) presses the matching on-screen key, so the keyboard and the
// mouse run the same Click handler and show the same pressed look.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "help/Window_Help.h"
#include "mainwindow/shell/KeyRoute.h"

#include <QKeyEvent>
#include <QLineEdit>

using KeyRoute::Target;

namespace {

bool commandHeld(Qt::KeyboardModifiers m) { return m & (Qt::ControlModifier | Qt::MetaModifier); }

}   // namespace

// The key text of a key event: the typed character, or the control code of
// Enter, Backspace, Return, Escape and the Up arrow; F1 asks for help and F9
// changes the sign.  With Control or Command held a letter stays a letter.
QString Window_Main::keyText(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Enter: return QString(KeyRoute::kEnter);
    case Qt::Key_Return: return QString(KeyRoute::kReturn);
    case Qt::Key_Backspace: return QString(KeyRoute::kBackspace);
    case Qt::Key_Escape: return QString(KeyRoute::kEscape);
    case Qt::Key_Up: return QString(KeyRoute::kUpArrow);
    case Qt::Key_F1:
    case Qt::Key_Help: return QString(KeyRoute::kHelp);
    case Qt::Key_F9: return QString(KeyRoute::kChangeSign);
    default: break;
    }
    if (commandHeld(e->modifiers()) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return QString(QChar(e->key()));
    return e->text();
}

ZQ_CalcButton* Window_Main::routeTarget(int target) const
{
    switch (Target(target)) {
    case Target::Digit0: return ZQ_CalcButton_0;
    case Target::Digit1: return ZQ_CalcButton_1;
    case Target::Digit2: return ZQ_CalcButton_2;
    case Target::Digit3: return ZQ_CalcButton_3;
    case Target::Digit4: return ZQ_CalcButton_4;
    case Target::Digit5: return ZQ_CalcButton_5;
    case Target::Digit6: return ZQ_CalcButton_6;
    case Target::Digit7: return ZQ_CalcButton_7;
    case Target::Digit8: return ZQ_CalcButton_8;
    case Target::Digit9: return ZQ_CalcButton_9;
    case Target::Dot: return ZQ_CalcButton_Dot;
    case Target::Del: return ZQ_CalcButton_Del;
    case Target::AC: return ZQ_CalcButton_AC;
    case Target::CT: return ZQ_CalcButton_CT;
    case Target::PosNeg: return ZQ_CalcButton_PosNeg;
    case Target::Plus: return ZQ_CalcButton_Plus;
    case Target::Minus: return ZQ_CalcButton_Minus;
    case Target::Multiply: return ZQ_CalcButton_Multiply;
    case Target::Divide: return ZQ_CalcButton_Divide;
    case Target::Equals: return ZQ_CalcButton_Equals;
    case Target::Inv_A: return ZQ_CalcButton_Inv_A;
    case Target::Per_B: return ZQ_CalcButton_Per_B;
    case Target::Chg_C: return ZQ_CalcButton_Chg_C;
    case Target::Tax_D: return ZQ_CalcButton_Tax_D;
    case Target::SqRt_E: return ZQ_CalcButton_SqRt_E;
    case Target::Sq_F: return ZQ_CalcButton_Sq_F;
    case Target::Feed: return ZQ_CalcButton_Feed;
    case Target::SWStartStop: return ZQ_CalcButton_SWStartStop;
    case Target::Copy: return ZQ_CalcButton_MenuCopy;
    case Target::Paste: return ZQ_CalcButton_MenuPaste;
    case Target::None:
    case Target::Help: break;
    }
    return nullptr;
}

KeyRoute::State Window_Main::routeState(const Window_Main& w, Qt::KeyboardModifiers m)
{
    KeyRoute::State s;
    s.laptop10Key = w.mLaptop10Key;
    s.equalIsPlus = w.mLaptopEqualKeyAPlus;
    s.base = Globals::CurrentNumberSystem;
    s.decimal = w.mSettings.symbols.decimal;
    s.commandHeld = w.isCtrl || w.isCmd || commandHeld(m);
    s.shiftHeld = w.isShift || (m & Qt::ShiftModifier);
    return s;
}

// One click per key-down (auto-repeat included); the key field never takes
// the text.
bool Window_Main::TextField_KeyboardInput_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers)
{
    const KeyRoute::Press p = KeyRoute::press(key, routeState(*this, modifiers));
    if (p.target == Target::Help) {
        Window_Help::instance().Show();
        return true;
    }
    if (ZQ_CalcButton* k = routeTarget(int(p.target))) {
        if (p.look) {
            k->setPressed(true);
            // Known before the click, which may ask a question in a window
            // of its own.
            if (mPressScanCode != 0)
                mHeldKeys.insert(mPressScanCode, k);
        }
        if (p.click)
            k->ProcessClick(ZQ_CalcButton::ClickOrigin::User);
    }
    // The click may have closed this window.
    if (p.refocus && TextField_KeyboardInput)
        TextField_KeyboardInput->setFocus();
    return true;
}

// The release only takes the pressed look away.
void Window_Main::TextField_KeyboardInput_KeyUp(const QString& key, Qt::KeyboardModifiers modifiers)
{
    const auto targets = KeyRoute::release(key, routeState(*this, modifiers));
    for (Target t : targets)
        if (ZQ_CalcButton* k = routeTarget(int(t)))
            k->setPressed(false);
}
