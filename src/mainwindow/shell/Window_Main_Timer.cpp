// The main timer: the status-bar date, the keyboard focus, the Ctrl/Cmd
// indicator and the "=" key kept level with the "." key.

#include "mainwindow/shell/Window_Main.h"

#include "platform/Clock.h"
#include "platform/KeyboardState.h"

#include <QLineEdit>
#include <QLocale>

void Window_Main::showDate()
{
    Status_Date->setText(QLocale().toString(Clock::instance().now().date(), QLocale::ShortFormat));
}

// Each call counts as 100 ms: ten calls add a second to mTickS, and every sixty seconds the date
// is shown again. The first call after IsOpen is set shows the date at once.
void Window_Main::Timer_Main_Action()
{
    mTickMs += 100;
    if (mTickInitialize && IsOpen) {
        showDate();
        mTickInitialize = false;
    }
    if (mTickMs > 999) {
        mTickMs = 0;
        ++mTickS;
        if (mTickS > 59) {
            mTickS = 0;
            showDate();
        }
    }
    if (!isActive)
        return;

    TextField_KeyboardInput->setFocus();
    const Qt::KeyboardModifiers held = KeyboardState::instance().modifiers();
    isCtrl = held & Qt::ControlModifier;
    if (isCtrl)
        LCD_Keyboard->setText(QStringLiteral("Ctrl"));
    isCmd = held & Qt::MetaModifier;
    if (isCmd)
        LCD_Keyboard->setText(QStringLiteral("Cmd"));
    isShift = held & Qt::ShiftModifier;

    // The keyboard field replaces the last-command field while Ctrl or Cmd is held and gives way
    // again on release; the visibility checks make each swap happen once per change.
    if ((isCtrl || isCmd) && !LCD_Keyboard->isVisible()) {
        LCD_LastCommand->setVisible(false);
        LCD_Keyboard->setVisible(true);
    } else if (!isCtrl && !isCmd && LCD_Keyboard->isVisible()) {
        LCD_Keyboard->setVisible(false);
        LCD_LastCommand->setVisible(true);
    }

    // The = key's height is changed so that its bottom meets the . key's: with the dot ending at
    // 200 and = ending at 196, = grows by 4.
    const int dotBottom = ZQ_CalcButton_Dot->y() + ZQ_CalcButton_Dot->height();
    const int equalsBottom = ZQ_CalcButton_Equals->y() + ZQ_CalcButton_Equals->height();
    if (dotBottom != equalsBottom) {
        ZQ_CalcButton_Equals->resize(ZQ_CalcButton_Equals->width(),
                                     ZQ_CalcButton_Equals->height() + dotBottom - equalsBottom);
        ZQ_CalcButton_Equals->update();
    }
}
