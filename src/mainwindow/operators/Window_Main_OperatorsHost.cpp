// The main window's side of the operator engine.  The display's part goes
// to the window's EntryDisplay, which the window draws.

#include "mainwindow/operators/WindowOperatorHost.h"

#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/shell/Window_Main.h"

using Operators::Op;

// ---- WindowOperatorHost ----

ZQ_CalcButton* WindowOperatorHost::key(Window_Main& window, Op op)
{
    // Maps each of the four operators to the window's own key widget; there is no default case, so
    // a value outside the four falls through to the null return.
    switch (op) {
    case Op::Plus: return window.ZQ_CalcButton_Plus;
    case Op::Minus: return window.ZQ_CalcButton_Minus;
    case Op::Multiply: return window.ZQ_CalcButton_Multiply;
    case Op::Divide: return window.ZQ_CalcButton_Divide;
    }
    // Reached only for a value outside the four cases; pressOperator then hands this null pointer
    // to pressInCode.
    return nullptr;
}

QString WindowOperatorHost::displayText() const { return mWindow.display().text(); }
void WindowOperatorHost::setDisplayText(const QString& text) { mWindow.display().setText(text); }

void WindowOperatorHost::showResult(const BigNumber& value, const QString& text)
{
    // The current number system is read from Globals at the moment of the call, so the result is
    // shown in whichever base is active then.
    mWindow.display().showResult(value, text, Globals::CurrentNumberSystem);
}

void WindowOperatorHost::showNegated(const QString& text) { mWindow.display().showNegated(text); }

// No separate error flag is kept: the host's error state is whatever the display reports as a
// message.
bool WindowOperatorHost::displayError() const { return mWindow.display().isMessage(); }
void WindowOperatorHost::showDisplayError(const QString& message) { mWindow.display().showMessage(message); }
QString WindowOperatorHost::cleanedDisplay() const { return mWindow.display().cleaned(mWindow.displaySettings()); }
// The CE state is held as the display's typing flag, not in the host.
bool WindowOperatorHost::ceState() const { return mWindow.display().typing(); }
void WindowOperatorHost::setCeState(bool on) { mWindow.display().setTyping(on); }
void WindowOperatorHost::showHistory(const QString& text) { mWindow.LCD_History->setText(text); }
void WindowOperatorHost::showLastCommand(const QString& tag) { mWindow.LCD_LastCommand->setText(tag); }
void WindowOperatorHost::setStatusItems(const QString& text) { mWindow.Status_Items->setText(text); }
void WindowOperatorHost::setStatusAvg(const QString& text) { mWindow.Status_Avg->setText(text); }
void WindowOperatorHost::setStatusRT(const QString& text) { mWindow.Status_RT->setText(text); }

QString WindowOperatorHost::format(const QString& value, int formatCode, bool grouping, bool rounding)
{
    // The second argument to zq_Format is always an empty string here.
    return mWindow.zq_Format(value, QString(), formatCode, grouping, rounding);
}

void WindowOperatorHost::numberSystemBar(const BigNumber& value) { mWindow.NumberSystemBar(value); }
void WindowOperatorHost::tape(const QString& line, const QString& colour) { Globals::Tape(line, colour); }

// key() turns the operator into its button, and the window's pressInCode makes the press, so the
// key's own handler runs as if it had been clicked.
void WindowOperatorHost::pressOperator(Op op) { mWindow.pressInCode(key(mWindow, op)); }

// Each store writes through to the application's preferences under "Mem1".
void WindowOperatorHost::storeMemory(const QString& text) { App::instance().SetPrefs(QStringLiteral("Mem1"), text); }
void WindowOperatorHost::setStatusMem(const QString& text) { mWindow.Status_Mem->setText(text); }

Operators::OperatorHost::Settings WindowOperatorHost::settings() const
{
    // Builds a fresh snapshot from the window, Globals and App on each call; a Settings already
    // taken does not follow later changes.
    const App& app = App::instance();
    Settings s;
    s.program = mWindow.mSettings;
    s.decimalsCode = static_cast<int>(mWindow.pFormat);
    s.base = Globals::CurrentNumberSystem;
    // Holding either Control or Command sets the one flag.
    s.ctrlOrCmd = mWindow.isCtrl || mWindow.isCmd;
    s.resolution = Globals::bgResolution;
    s.glyphs.multiply = app.aMultiply;
    s.glyphs.divide = app.aDivide;
    s.glyphs.squareRoot = app.aSquareRt;
    s.glyphs.squared = app.aSquared;
    s.glyphs.xSquared = app.aXSquared;
    return s;
}
