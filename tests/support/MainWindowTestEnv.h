#pragma once

// What every test of the main window starts from, shared by the window
// tests and the benchmarks.

class ManualClock;
class ManualKeyboardState;

namespace MainWindowTestEnv {

struct Seams {
    ManualClock* clock = nullptr;
    ManualKeyboardState* keys = nullptr;
};

// Closes the main window, if one is open, and destroys it.
void closeMainWindow();

// No main window, a fresh database (a first start), the symbols ".", ","
// and "$", the display glyphs, base 10, a manual clock and keyboard, and the
// program-wide helpers reaching the main window.  The dialog service is the
// caller's to install.
Seams reset();

// Closes the window and puts the real clock and keyboard back.
void tearDown();

}  // namespace MainWindowTestEnv
