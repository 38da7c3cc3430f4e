#include "help/HelpMainWindow.h"

#include "app/Globals.h"

#include <QApplication>

namespace HelpMainWindow {

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString version() { return Globals::ZQ_Version(true); }

}   // namespace HelpMainWindow
