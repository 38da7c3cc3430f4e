#pragma once

// What every side window (loans, area, volume, help) and the date field's
// pop-up do alike when they open and when they are asked for again (the
// main window, asked for by a second start, comes to the front the same way).
//
//   void Window_Help::Event_Open() { SideWindow::floatWithMain(*this); }
//   void Window_Help::Show() { SideWindow::bringToFront(*this); }

class QWidget;

namespace SideWindow {

// A window opened while the main window floats floats too; pressing the
// main window's floating key later leaves it as it opened.  Called before
// the window is first shown.
void floatWithMain(QWidget& window);

// Shows the window in front and active, bringing a minimised one back at its
// size.  While a modal box is up (a question), the window comes to the front
// beneath it: the box, and the window it opened over, come back above it
// and the box is the active window.
void bringToFront(QWidget& window);

}   // namespace SideWindow
