/*
 * Clamps each side of the wanted size to lie between the minimum and the room, with the minimum
 * winning, then centres the result in the room.
 */
#include "mainwindow/shell/ScreenFit.h"

#include <algorithm>

namespace ScreenFit {

QRect place(const QSize& wanted, const QSize& minimum, const QRect& room)
{
    const auto side = [](int want, int least, int most) { return std::max(least, std::min(want, most)); };
    const QSize size(side(wanted.width(), minimum.width(), room.width()),
                     side(wanted.height(), minimum.height(), room.height()));
    const auto start = [](int roomStart, int roomLength, int length) {
        // Negative spare room is held at zero, so an oversized window starts at the room's edge;
        // room 1000 at x 0 with a length of 600 starts at 200.
        return roomStart + std::max(0, (roomLength - length) / 2);
    };
    return QRect(QPoint(start(room.x(), room.width(), size.width()), start(room.y(), room.height(), size.height())),
                 size);
}

}   // namespace ScreenFit
