// The keys of the adding machine: + - x / =, AC/CE, DEL, the digits, the
// point and the sign.  The arithmetic is the operator engine's; the digit,
// point and delete keys type through HandleDigits.

#include "app/App.h"
#include "mainwindow/operators/WindowOperatorHost.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/Clock.h"

using Operators::Op;
using Origin = ZQ_CalcButton::ClickOrigin;

// Each operator key hands the engine its operator, whether the click's origin is the user, and the
// clock reading in microseconds; the four handlers differ only in the operator.
void Window_Main::ZQ_CalcButton_Plus_Click(int, int, Origin origin)
{
    mEngine->operatorKey(Op::Plus, origin == Origin::User, Clock::instance().microseconds());
}

void Window_Main::ZQ_CalcButton_Minus_Click(int, int, Origin origin)
{
    mEngine->operatorKey(Op::Minus, origin == Origin::User, Clock::instance().microseconds());
}

void Window_Main::ZQ_CalcButton_Multiply_Click(int, int, Origin origin)
{
    mEngine->operatorKey(Op::Multiply, origin == Origin::User, Clock::instance().microseconds());
}

void Window_Main::ZQ_CalcButton_Divide_Click(int, int, Origin origin)
{
    mEngine->operatorKey(Op::Divide, origin == Origin::User, Clock::instance().microseconds());
}

// Finds the operator by comparing the button with each operator's key; any other button passes an
// empty optional, and if no key matches the engine still gets the call.
void Window_Main::userPressedKey(const ZQ_CalcButton* key)
{
    std::optional<Op> pressed;
    for (Op op : {Op::Plus, Op::Minus, Op::Multiply, Op::Divide}) {
        if (WindowOperatorHost::key(*this, op) == key)
            pressed = op;
    }
    mEngine->userPressedKey(pressed);
}

// Equals, AC/CE and the sign key ignore the click's origin and pass no clock reading.
void Window_Main::ZQ_CalcButton_Equals_Click(int, int, Origin) { mEngine->equalsKey(); }

void Window_Main::ZQ_CalcButton_AC_Click(int, int, Origin) { mEngine->clearKey(); }

void Window_Main::ZQ_CalcButton_PosNeg_Click(int, int, Origin) { mEngine->signKey(); }

// The digit, point and delete keys type their own caption.
void Window_Main::ZQ_CalcButton_0_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_0->Text()); }
// Like the 0 key, each digit sends its caption, so what is typed is whatever the button shows.
void Window_Main::ZQ_CalcButton_1_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_1->Text()); }
void Window_Main::ZQ_CalcButton_2_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_2->Text()); }
void Window_Main::ZQ_CalcButton_3_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_3->Text()); }
void Window_Main::ZQ_CalcButton_4_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_4->Text()); }
void Window_Main::ZQ_CalcButton_5_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_5->Text()); }
void Window_Main::ZQ_CalcButton_6_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_6->Text()); }
void Window_Main::ZQ_CalcButton_7_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_7->Text()); }
void Window_Main::ZQ_CalcButton_8_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_8->Text()); }
void Window_Main::ZQ_CalcButton_9_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_9->Text()); }
// The point's caption is the decimal symbol set when the key opens, so the symbol typed follows
// that setting.
void Window_Main::ZQ_CalcButton_Dot_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_Dot->Text()); }
// Delete sends its caption to HandleDigits just like the digits; the caption is all HandleDigits
// receives of which key was pressed.
void Window_Main::ZQ_CalcButton_Del_Click(int, int, Origin) { HandleDigits(ZQ_CalcButton_Del->Text()); }

// Captions: the application's glyphs, and the decimal symbol in force.
void Window_Main::ZQ_CalcButton_Divide_Open() { ZQ_CalcButton_Divide->setText(App::instance().aDivide); }
// The multiply and sign captions come from the application's glyphs; the decimal point's from the
// window's settings.
void Window_Main::ZQ_CalcButton_Multiply_Open() { ZQ_CalcButton_Multiply->setText(App::instance().aMultiply); }
void Window_Main::ZQ_CalcButton_Dot_Open() { ZQ_CalcButton_Dot->setText(mSettings.symbols.decimal); }
void Window_Main::ZQ_CalcButton_PosNeg_Open() { ZQ_CalcButton_PosNeg->setText(App::instance().aPosNeg); }
