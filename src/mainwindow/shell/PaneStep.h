#pragma once

// How long the window becomes, along one side, when a pane is shown or
// hidden with proportional resizing: the length of the wanted arrangement's
// designed layout at the window's scale.  The scale is kept between steps
// rather than read back from the rounded window, so hiding a pane and
// showing it again gives back exactly the length the window had; it is
// taken afresh from the window whenever the window is not the length the
// last step left (the user resized it) or the step starts from another
// arrangement.  Pure arithmetic (no Qt).

class PaneStep {
public:
    // The new length for a window now `current` long, whose arrangement is
    // designed `designedNow` long, going to one designed `designedWanted`
    // long.
    int next(int current, int designedNow, int designedWanted);
    // The length the window took after the step: one other than asked for
    // (held to the window's limits) drops the kept scale.
    void settled(int actual);
    // Drops the kept scale (the window was put to a size of its own).
    void forget();

private:
    double mScale = 0.0;
    int mLength = -1;     // the length the last step left; -1 none
    int mDesigned = -1;   // the designed length of the arrangement it left
};
