// The main window's side of MainWindowLink that the side windows use: the
// floating state, the loan print preferences, the settings the settings
// window edits, a number shown again, the update check.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"

BigNumber Window_Main::shownNumber() { return shownValue(); }

void Window_Main::showNumber(const BigNumber& value)
{
    const bool typing = ZQ_CalcButton_AC->Second();
    LCD_Main->setText(zq_Format(Globals::bgSTR(value, -1), QString(), pFormat, true, true));
    if (!typing)
        rememberShown(value);
    NumberSystemBar(Globals::bgVAL(QString(), -1));
}

bool Window_Main::floats() { return ZQ_CalcButton_TopMost && ZQ_CalcButton_TopMost->Pressed(); }

bool Window_Main::printsSchedule() { return mPrintSchedule; }

bool Window_Main::printsCharts() { return mPrintCharts; }

ProgramSettings Window_Main::settingsInForce()
{
    const App& app = App::instance();
    ProgramSettings s;
    s.arc = int(mArc);
    s.taxRate = mTaxRate;
    s.symbols = {app.aDecimal, app.aThousands, app.aCurrency};
    s.bold = mBold;
    s.showItems = mShowItems;
    s.flDecimalPlaces = int(FlDecimalPlaces);
    s.printSchedule = mPrintSchedule;
    s.printCharts = mPrintCharts;
    s.rubberViews = mRubberViews;
    s.checkForUpdates = mCheckForUpdates;
    s.barDec = pNumberBarDec;
    s.barHex = pNumberBarHex;
    s.barBin = pNumberBarBin;
    s.barOct = pNumberBarOct;
    return s;
}

void Window_Main::applySettings(const ProgramSettings& s, bool takeDecimalCaption)
{
    App& app = App::instance();

    mArc = s.arc;
    SetArcs(s.arc);
    mTaxRate = s.taxRate;
    app.aDecimal = s.symbols.decimal;
    if (takeDecimalCaption)
        ZQ_CalcButton_Dot->setText(s.symbols.decimal);
    app.aThousands = s.symbols.thousands;
    app.aCurrency = s.symbols.currency;
    // The status fields show their registers in the symbols now in force.
    ShowRegisterTexts();
    mBold = s.bold;
    SetBold(s.bold);
    FlDecimalPlaces = s.flDecimalPlaces;
    mShowItems = s.showItems;
    mPrintSchedule = s.printSchedule;
    mPrintCharts = s.printCharts;
    // Switching the stretching brings the window back to its designed size
    // with tape and stopwatch shown, then lays it out under the new setting.
    if (mRubberViews != s.rubberViews) {
        ChangeDisplay(true);
        mRubberViews = s.rubberViews;
        ChangeDisplay(false);
    }
    mCheckForUpdates = s.checkForUpdates;
    pNumberBarDec = s.barDec;
    pNumberBarHex = s.barHex;
    pNumberBarBin = s.barBin;
    pNumberBarOct = s.barOct;
}

QWidget* Window_Main::widget() { return this; }
