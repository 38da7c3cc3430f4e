#include "EntryWindowFixture.h"

#include "MainWindowTestEnv.h"
#include "mainwindow/tape/TapeList.h"

void EntryWindow::SetUp()
{
    WindowTest::SetUp();
    w = &Window_Main::instance();
    mTapeStart = w->Listbox_Tape->RowCount();
}

void EntryWindow::chooseDecimals(const QString& caption)
{
    choose(w->ZQ_CalcButton_Floats, {caption});
}

void EntryWindow::reopenWithSymbols(const QString& decimal, const QString& thousands)
{
    MainWindowTestEnv::closeMainWindow();
    setPref(QStringLiteral("DecimalSymbol"), decimal);
    setPref(QStringLiteral("ThousandSymbol"), thousands);
    w = &Window_Main::instance();
    mTapeStart = w->Listbox_Tape->RowCount();
}

void EntryWindow::switchBase(int base)
{
    switch (base) {
    case 16: press(w->ZQ_CalcButton_Hex); break;
    case 2: press(w->ZQ_CalcButton_Bin); break;
    case 8: press(w->ZQ_CalcButton_Oct); break;
    default: press(w->ZQ_CalcButton_Dec); break;
    }
}

QStringList EntryWindow::newTapeRows() const
{
    return w->Listbox_Tape->rows().mid(mTapeStart);
}

void EntryWindow::screenshot(const QString& name) const
{
    WindowTestKit::screenshot(w, QStringLiteral("entry_") + name);
}
