// The tape's keys on the main window: the tape list's font, clear-tape and
// feed, and copy and paste.

#include "mainwindow/shell/Window_Main.h"

#include "app/Globals.h"
#include "controls/Window_Verify.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "mainwindow/tape/TapeList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void Window_Main::Listbox_Tape_Open() { Listbox_Tape->setFont(TapeList::tapeFont()); }

// ---- Clear-tape and feed ----

void Window_Main::ZQ_CalcButton_CT_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    // While the window is being built the clear runs without a question,
    // and counts as confirmed.
    if (!IsOpen)
        Globals::Okay = true;
    else if (!Window_Verify::Ask(QStringLiteral("Clear Tape"),
                                 QStringLiteral("Clear tape history?  This also clears the current calculation!"),
                                 this))
        return;

    mEngine->clearCalculation();
    Listbox_Tape->RemoveAllRows();
    Globals::Tape(QString(), QString());
}

void Window_Main::ZQ_CalcButton_Feed_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    Globals::Tape(QString(), QString());
}

// ---- Copy and paste ----

// Copy changes nothing of the calculation: the last-command tag stays, so
// an entry a function key, a memory key or a base switch left waiting is
// still taken by the next operator key.
void Window_Main::ZQ_CalcButton_MenuCopy_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    const QString shown = display().text();
    QGuiApplication::clipboard()->setText(shown);
    Globals::Tape(QStringLiteral("Copy (") + shown + QLatin1Char(')'), QStringLiteral("BLUE"));
}

void Window_Main::ZQ_CalcButton_MenuPaste_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // A number too large for the number type throws here, before anything
    // of the window has changed.
    const BigNumber value = Globals::bgVAL(data->text(), -1);
    display().enterValue(value, displaySettings());
    mEngine->setLastCommand(QStringLiteral("Paste"));
}
