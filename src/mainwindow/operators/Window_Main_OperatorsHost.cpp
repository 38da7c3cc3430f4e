// The main window's side of the operator engine, and the display's error
// state.

#include "mainwindow/operators/WindowOperatorHost.h"

#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/shell/Window_Main.h"

using Operators::Op;

// ---- the display's error state ----

bool Window_Main::isDisplayError() const
{
    return !mDisplayErrorText.isEmpty() && LCD_Main && LCD_Main->Text() == mDisplayErrorText;
}

void Window_Main::setDisplayError(const QString& message)
{
    LCD_Main->setText(message);
    mDisplayErrorText = message;
}

QString Window_Main::displayNumberText() const
{
    return isDisplayError() ? QStringLiteral("0") : LCD_Main->Text();
}

BigNumber Window_Main::displayValue() const
{
    const QString text = displayNumberText();
    return text.isEmpty() ? BigNumber() : Globals::bgVAL(text, -1);
}

// ---- WindowOperatorHost ----

ZQ_CalcButton* WindowOperatorHost::key(Window_Main& window, Op op)
{
    switch (op) {
    case Op::Plus: return window.ZQ_CalcButton_Plus;
    case Op::Minus: return window.ZQ_CalcButton_Minus;
    case Op::Multiply: return window.ZQ_CalcButton_Multiply;
    case Op::Divide: return window.ZQ_CalcButton_Divide;
    }
    return nullptr;
}

QString WindowOperatorHost::displayText() const { return w_.LCD_Main->Text(); }

void WindowOperatorHost::setDisplayText(const QString& text)
{
    w_.clearDisplayError();
    w_.LCD_Main->setText(text);
}

void WindowOperatorHost::showResult(const BigNumber& value, const QString& text)
{
    setDisplayText(text);
    w_.rememberShown(value);
}

bool WindowOperatorHost::displayError() const { return w_.isDisplayError(); }
void WindowOperatorHost::showDisplayError(const QString& message) { w_.setDisplayError(message); }
QString WindowOperatorHost::cleanedDisplay() const { return w_.LCDTextCleaned(); }
QString WindowOperatorHost::history() const { return w_.LCD_History->Text(); }
void WindowOperatorHost::setHistory(const QString& text) { w_.LCD_History->setText(text); }
QString WindowOperatorHost::lastCommand() const { return w_.LCD_LastCommand->Text(); }
void WindowOperatorHost::setLastCommand(const QString& tag) { w_.LCD_LastCommand->setText(tag); }
bool WindowOperatorHost::ceState() const { return w_.ZQ_CalcButton_AC->Second(); }
void WindowOperatorHost::setCeState(bool on) { w_.ZQ_CalcButton_AC->setSecond(on); }
void WindowOperatorHost::setStatusItems(const QString& text) { w_.Status_Items->setText(text); }
void WindowOperatorHost::setStatusAvg(const QString& text) { w_.Status_Avg->setText(text); }
void WindowOperatorHost::setStatusRT(const QString& text) { w_.Status_RT->setText(text); }

QString WindowOperatorHost::format(const QString& value, int formatCode, bool grouping, bool rounding)
{
    return w_.zq_Format(value, QString(), formatCode, grouping, rounding);
}

void WindowOperatorHost::numberSystemBar(const BigNumber& value) { w_.NumberSystemBar(value); }
void WindowOperatorHost::tape(const QString& line, const QString& colour) { Globals::Tape(line, colour); }

void WindowOperatorHost::pressOperator(Op op)
{
    w_.pressInCode(key(w_, op));
}

BigNumber& WindowOperatorHost::totalValue() { return w_.bgTotalValue; }
BigNumber& WindowOperatorHost::lastValue() { return w_.bgLastValue; }
BigNumber& WindowOperatorHost::runningTotal() { return w_.bgRunningTotal; }
std::int64_t& WindowOperatorHost::items() { return w_.nItems; }
double& WindowOperatorHost::specialDisplayValue() { return w_.mSpecialDisplayValue; }
bool& WindowOperatorHost::taxFlag() { return w_.mTaxFlag; }
std::int64_t& WindowOperatorHost::keyAccepted(Op op) { return w_.mOperatorKeyAccepted[static_cast<int>(op)]; }
BigNumber& WindowOperatorHost::memory() { return w_.bgMem1; }
void WindowOperatorHost::storeMemory(const QString& text) { App::instance().SetPrefs(QStringLiteral("Mem1"), text); }
void WindowOperatorHost::setStatusMem(const QString& text) { w_.Status_Mem->setText(text); }

Operators::OperatorHost::Settings WindowOperatorHost::settings() const
{
    const App& app = App::instance();
    Settings s;
    s.pFormat = static_cast<int>(w_.pFormat);
    s.taxRate = w_.mTaxRate;
    s.showItems = w_.mShowItems;
    s.ctrlOrCmd = w_.isCtrl || w_.isCmd;
    s.number = w_.numberContext();
    s.resolution = Globals::bgResolution;
    s.glyphs.multiply = app.aMultiply;
    s.glyphs.divide = app.aDivide;
    s.glyphs.squareRoot = app.aSquareRt;
    s.glyphs.squared = app.aSquared;
    s.glyphs.xSquared = app.aXSquared;
    return s;
}
