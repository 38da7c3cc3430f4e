// The main window's memory keys (MC, MR, M+, M-) and the dual function keys:
// tax, change due, percentage, reciprocal, square root and square.  What
// each key computes is the operator engine's (OperatorEngine.h); here the
// keys only hand the press on.  In base 16 the dual keys type their letters
// instead.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "mainwindow/operators/OperatorEngine.h"

using Origin = ZQ_CalcButton::ClickOrigin;
using Operators::OperatorEngine;

void Window_Main::runDualKey(Window_Main& window, ZQ_CalcButton* button, void (OperatorEngine::*key)())
{
    if (button->Second())
        window.HandleDigits(button->Text2());
    else
        (window.mEngine.get()->*key)();
}

// ---- Memory ----

void Window_Main::ZQ_CalcButton_MClear_Click(int, int, Origin) { mEngine->memoryClearKey(); }
void Window_Main::ZQ_CalcButton_MRecall_Click(int, int, Origin) { mEngine->memoryRecallKey(); }
void Window_Main::ZQ_CalcButton_MPlus_Click(int, int, Origin) { mEngine->memoryAddKey(); }
void Window_Main::ZQ_CalcButton_MMinus_Click(int, int, Origin) { mEngine->memorySubtractKey(); }

// ---- Tax and change due ----

void Window_Main::ZQ_CalcButton_Tax_D_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_Tax_D, &OperatorEngine::taxKey);
}

void Window_Main::ZQ_CalcButton_Chg_C_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_Chg_C, &OperatorEngine::changeKey);
}

// ---- Percentage, reciprocal, square root and square ----

void Window_Main::ZQ_CalcButton_Per_B_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_Per_B, &OperatorEngine::percentKey);
}

void Window_Main::ZQ_CalcButton_Inv_A_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_Inv_A, &OperatorEngine::reciprocalKey);
}

void Window_Main::ZQ_CalcButton_SqRt_E_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_SqRt_E, &OperatorEngine::squareRootKey);
}

void Window_Main::ZQ_CalcButton_Sq_F_Click(int, int, Origin)
{
    runDualKey(*this, ZQ_CalcButton_Sq_F, &OperatorEngine::squareKey);
}

void Window_Main::ZQ_CalcButton_SqRt_E_Open() { ZQ_CalcButton_SqRt_E->setText(App::instance().aSquareRt); }
void Window_Main::ZQ_CalcButton_Sq_F_Open() { ZQ_CalcButton_Sq_F->setText(App::instance().aXSquared); }
