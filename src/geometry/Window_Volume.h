#pragma once

// The volume calculator: length x width x depth in a cubic unit.  One
// instance at a time; closing it destroys it, and the next opening restores
// its settings from the preferences.

#include "geometry/GeometryWindow.h"

class Window_Volume : public GeometryWindow {
    Q_OBJECT
public:
    // The open volume window; builds, opens and shows a new one when none is open.
    static Window_Volume& instance();
    // The open volume window, or nullptr.
    static Window_Volume* existing();

private:
    Window_Volume();
};
