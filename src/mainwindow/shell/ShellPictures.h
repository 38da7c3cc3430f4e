#pragma once

// The pictures the main window draws on its small keys, painted in code:
// 32 x 32 with a transparent background.

#include <QImage>

namespace ShellPictures {

// A yellow push-pin lying diagonally, head at the upper left.
const QImage& pin();
// A green arrow pointing right with three dashes behind it.
const QImage& tape();
// A green arrow pointing up with a dotted trail below it.
const QImage& stopWatch();

}   // namespace ShellPictures
