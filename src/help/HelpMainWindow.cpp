#include "help/HelpMainWindow.h"

#include "app/Globals.h"
#include "controls/ZQ_CalcButton.h"
#include "mainwindow/shell/Window_Main.h"

#include <QApplication>

namespace HelpMainWindow {

bool floats()
{
    // Without a main window nothing floats, and asking must not open one.
    Window_Main* main = Window_Main::existing();
    return main && main->ZQ_CalcButton_TopMost && main->ZQ_CalcButton_TopMost->Pressed();
}

void checkForUpdate(bool showMessages)
{
    Window_Main::instance().CheckForUpdate(showMessages);
}

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString version()
{
    return Globals::ZQ_Version(true);
}

}  // namespace HelpMainWindow
