/*
 * Implements the entry-test fixture helpers, which drive the real main window and read back its
 * display, its decimals pop-up and its tape. SetUp and reopenWithSymbols each record the tape's
 * row count, so newTapeRows returns only rows written after that point. The decimals helpers read
 * the checks from the pop-up recorded for the decimals key, so each read shows and dismisses that
 * pop-up.
 */
#include "EntryWindowFixture.h"

#include "MainWindowTestEnv.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/entry/DisplayText.h"
#include "settings/OptionsLogic.h"
#include "mainwindow/tape/TapeList.h"

using WindowTestKit::control;

void EntryWindow::SetUp()
{
    WindowTest::SetUp();
    w = &Window_Main::instance();
    // Rows already on the tape, such as those from start-up, are left out of newTapeRows from here
    // on.
    mTapeStart = control<TapeList>(w, "Listbox_Tape")->RowCount();
}

void EntryWindow::chooseDecimals(const QString& caption) { choose(control(w, "ZQ_CalcButton_Floats"), {caption}); }

void EntryWindow::reopenWithSymbols(const QString& decimal, const QString& thousands)
{
    // The window is closed before the symbols are stored, so the new instance picks them up when
    // it starts.
    MainWindowTestEnv::closeMainWindow();
    setPref(QStringLiteral("DecimalSymbol"), decimal);
    setPref(QStringLiteral("ThousandSymbol"), thousands);
    w = &Window_Main::instance();
    // The new window has its own tape, so its starting row count is taken again.
    mTapeStart = control<TapeList>(w, "Listbox_Tape")->RowCount();
}

void EntryWindow::switchBase(int base)
{
    switch (base) {
    case 16: press(control(w, "ZQ_CalcButton_Hex")); break;
    case 2: press(control(w, "ZQ_CalcButton_Bin")); break;
    case 8: press(control(w, "ZQ_CalcButton_Oct")); break;
    // Any base other than 16, 2 or 8 goes to the decimal key.
    default: press(control(w, "ZQ_CalcButton_Dec")); break;
    }
}

QString EntryWindow::cleaned() const
{
    const NumberSymbols symbols = MainWindowTestEnv::symbols();
    return DisplayText::LCDTextCleaned(display(), symbols.decimal, symbols.grouping, symbols.currency);
}

QString EntryWindow::displayFormOf(const BigNumber& value)
{
    // The decimals choice is read from the pop-up, so the text matches the setting now in force.
    return w->zq_Format(Globals::bgSTR(value, -1), QString(), decimalsChoice(), true, true, w->numberContext());
}

int EntryWindow::decimalsChoice()
{
    const QList<RecordingDialogService::Item> items = menuItems(control(w, "ZQ_CalcButton_Floats"));
    // Only the first ten items, Floating and 0 to 8 places, are the settings; the separator and
    // switches follow. With none checked the result is -1.
    for (int i = 0; i < 10 && i < items.size(); ++i)
        if (items.at(i).checked)
            return i;
    return -1;
}

bool EntryWindow::decimalsSwitch(const char* name)
{
    for (const RecordingDialogService::Item& i : menuItems(control(w, "ZQ_CalcButton_Floats")))
        if (i.name == QString::fromLatin1(name))
            return i.checked;
    // An unknown name fails the test and still returns false.
    ADD_FAILURE() << "no switch " << name;
    return false;
}

void EntryWindow::setTaxRate(double rate)
{
    // Starting from the settings in force leaves everything but the tax rate as it was.
    OptionsLogic::Settings s = w->settingsInForce();
    s.taxRate = rate;
    w->applySettings(s, false);
}

QStringList EntryWindow::newTapeRows() const { return control<TapeList>(w, "Listbox_Tape")->rows().mid(mTapeStart); }

void EntryWindow::screenshot(const QString& name) const
{
    WindowTestKit::screenshot(w, QStringLiteral("entry_") + name);
}
