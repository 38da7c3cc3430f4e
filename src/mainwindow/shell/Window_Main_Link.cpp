// The main window's side of MainWindowLink that the side windows use: the
// floating state, the loan print preferences, the settings the settings
// window edits, a number shown again, the update check.

#include "mainwindow/shell/Window_Main.h"

#include "mainwindow/entry/EntryDisplay.h"

BigNumber Window_Main::shownNumber() { return display().shownValue(displaySettings()); }

void Window_Main::showNumber(const BigNumber& value)
{
    display().showValue(value, displaySettings());
    NumberSystemBar(Globals::bgVAL(QString(), -1));
}

bool Window_Main::floats() { return ZQ_CalcButton_TopMost && ZQ_CalcButton_TopMost->Pressed(); }

bool Window_Main::printsSchedule() { return mSettings.printSchedule; }

bool Window_Main::printsCharts() { return mSettings.printCharts; }

ProgramSettings Window_Main::settingsInForce() { return mSettings; }

void Window_Main::applySettings(const ProgramSettings& s, bool takeDecimalCaption)
{
    const bool stretching = mSettings.rubberViews;
    mSettings = s;
    mSettings.rubberViews = stretching;   // switched last, below

    SetArcs(s.arc);
    if (takeDecimalCaption)
        ZQ_CalcButton_Dot->setText(s.symbols.decimal);
    // The status fields show their registers in the symbols now in force.
    ShowRegisterTexts();
    SetBold(s.bold);
    // Switching the stretching brings the window back to its designed size
    // with tape and stopwatch shown, then lays it out under the new setting.
    if (stretching != s.rubberViews) {
        ChangeDisplay(true);
        mSettings.rubberViews = s.rubberViews;
        ChangeDisplay(false);
    }
}

QWidget* Window_Main::widget() { return this; }
