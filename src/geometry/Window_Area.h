#pragma once

// The area calculator: length x width in a square unit.  One instance at a
// time; closing it destroys it, and the next opening restores its settings
// from the preferences.

#include "geometry/GeometryWindow.h"

class Window_Area : public GeometryWindow {
    Q_OBJECT
public:
    // The open area window; builds, opens and shows a new one when none is open.
    static Window_Area& instance();
    // The open area window, or nullptr.
    static Window_Area* existing();

private:
    Window_Area();
};
