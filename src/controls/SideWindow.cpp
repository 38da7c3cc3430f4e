#include "controls/SideWindow.h"

#include "app/MainWindowLink.h"
#include "platform/ModalGroup.h"

#include <QWidget>

namespace SideWindow {

void floatWithMain(QWidget& window)
{
    if (MainWindowLink::floating())
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // A question up holds the window: it comes to the front above it instead.
    if (!ModalGroup::bringBoxToFront(window))
        window.activateWindow();
}

}   // namespace SideWindow
