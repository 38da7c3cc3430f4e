/*
 * Runs each tape test on the main window's single instance, reading the tape's rows and taking
 * screenshots through its named controls.
 */
#include "TapeWindowFixture.h"

#include "mainwindow/tape/TapeList.h"

using WindowTestKit::control;

void TapeWindow::SetUp()
{
    WindowTest::SetUp();
    w = &Window_Main::instance();
}

QStringList TapeWindow::rows() const { return control<TapeList>(w, "Listbox_Tape")->rows(); }

void TapeWindow::screenshot(const QString& name) const { WindowTestKit::screenshot(w, QStringLiteral("tape_") + name); }
