#pragma once

// Where a window opens on a screen: the stored size, however large (a big
// monitor's, opened later on a laptop) or damaged, shrunk to the screen's
// free area, never below the window's minimum size, and centred there.
// Pure geometry (QtCore only).

#include <QRect>
#include <QSize>

namespace ScreenFit {

// The rectangle a window of `wanted` size takes in `room` (the screen's
// available area): each side shrunk to the room but never below `minimum`
// (which wins on a screen too small for it), centred in the room; a window
// larger than the room starts at the room's top left.
QRect place(const QSize& wanted, const QSize& minimum, const QRect& room);

}   // namespace ScreenFit
