#pragma once

// Whether the main window floats (its floating-window key is pressed), for
// the windows that open floating with it.  The main window tells how to
// find out when it is built; before that, nothing floats.

#include <functional>

namespace FloatingState {

void setMainWindowQuery(std::function<bool()> query);
bool mainWindowFloats();

}  // namespace FloatingState
