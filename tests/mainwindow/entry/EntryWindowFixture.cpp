#include "EntryWindowFixture.h"

#include "KeyScript.h"
#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/KeyboardState.h"

#include <QCoreApplication>
#include <QEvent>

void EntryWindow::SetUp()
{
    clock = MainWindowTestEnv::reset().clock;
    dialogs = &ScriptedDialogService::installNew();
    w = &Window_Main::instance();
    mTapeStart = w->Listbox_Tape->RowCount();
}

void EntryWindow::TearDown() { MainWindowTestEnv::tearDown(); }

void EntryWindow::press(ZQ_CalcButton* key)
{
    WindowTestKit::click(key, *clock);
}

void EntryWindow::type(const QString& keys)
{
    KeyScript::run(*w, keys, [this](ZQ_CalcButton* key) { press(key); });
}

void EntryWindow::chooseDecimals(const QString& caption)
{
    dialogs->menuAnswers.push_back({caption});
    press(w->ZQ_CalcButton_Floats);
}

void EntryWindow::reopenWithSymbols(const QString& decimal, const QString& thousands)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App::instance().SetPrefs(QStringLiteral("DecimalSymbol"), decimal);
    App::instance().SetPrefs(QStringLiteral("ThousandSymbol"), thousands);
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
