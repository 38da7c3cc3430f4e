#pragma once

// What the help, about and update windows ask of the main window, in one
// place.

#include <QString>

namespace HelpMainWindow {

// True while the main window's floating-window key is pressed.
bool floats();

// Runs the main window's online update check; `showMessages` true reports
// every outcome to the user.
void checkForUpdate(bool showMessages);

// The program's short version text ("4.2.0").
QString version();

}  // namespace HelpMainWindow
