#pragma once

// What every test of the main window starts from, shared by the window
// tests and the benchmarks.

#include "app/NumberText.h"

class ManualClock;
class ManualKeyboardState;

namespace MainWindowTestEnv {

struct Seams {
    ManualClock* clock = nullptr;
    ManualKeyboardState* keys = nullptr;
};

// Closes the main window, if one is open, and destroys it.
void closeMainWindow();
// Closes the main, settings and help windows that are open and destroys them.
void closeWindows();

// The one reset of everything program-wide between tests: no open window, a
// fresh database (a first start), the United States English locale (so a
// new main window takes the symbols ".", "," and "$"), the display glyphs, base 10, the scientific threshold 128, no
// confirmation answer left over, the program-wide helpers reaching the main window, the program's own exception
// reporter and network fetcher, and a manual clock and keyboard.  The dialog service is the caller's to install.
Seams reset();

// Closes the windows and puts the real clock and keyboard back.
void tearDown();

// The number symbols in force: the main window's settings.
NumberSymbols symbols();
// Puts other symbols in force as the settings window's OK does (the main
// window and its point key show them; nothing is stored).
void setSymbols(const NumberSymbols& symbols);

}   // namespace MainWindowTestEnv
