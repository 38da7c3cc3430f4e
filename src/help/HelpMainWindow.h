#pragma once

// What the help, about and update windows ask of the main window, in one
// place.

#include <QString>

class QWidget;

namespace HelpMainWindow {

// True while the main window's floating-window key is pressed.
bool floats();

// Runs the main window's online update check; `showMessages` true reports
// every outcome to the user.
void checkForUpdate(bool showMessages);

// The window a new modal box belongs to, so that it opens above it: the
// modal box showing now (the about box, for the update window), else the
// active window; nullptr when there is none.
QWidget* dialogParent();

// The program's short version text ("4.2.0").
QString version();

}  // namespace HelpMainWindow
