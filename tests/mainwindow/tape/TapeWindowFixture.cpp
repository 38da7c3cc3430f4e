#include "TapeWindowFixture.h"

#include "mainwindow/tape/TapeList.h"

void TapeWindow::SetUp()
{
    WindowTest::SetUp();
    w = &Window_Main::instance();
}

QStringList TapeWindow::rows() const
{
    return w->Listbox_Tape->rows();
}

void TapeWindow::screenshot(const QString& name) const
{
    WindowTestKit::screenshot(w, QStringLiteral("tape_") + name);
}
