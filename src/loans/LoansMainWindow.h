#pragma once

// What the loan window asks of the main window, in one place.  The main
// window installs the answer when it is built; the loan window never
// includes the main window.

#include <functional>

namespace LoansMainWindow {

// True while the main window's floating-window key is pressed (false when
// nothing has been installed).
bool floats();
void setFloatsQuery(std::function<bool()> query);

}  // namespace LoansMainWindow
