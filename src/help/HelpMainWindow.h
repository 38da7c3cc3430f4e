#pragma once

// What the help, about and update windows share beside the main window's
// link (app/MainWindowLink.h): the parent of a new modal box and the
// program's version text.

#include <QString>

class QWidget;

namespace HelpMainWindow {

// The window a new modal box belongs to, so that it opens above it: the
// modal box showing now (the about box, for the update window), else the
// main window; nullptr when there is none.
QWidget* dialogParent();

// The program's short version text ("4.2.0").
QString version();

}   // namespace HelpMainWindow
