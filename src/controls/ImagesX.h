#pragma once

// Pictures: decoding the program's icons from base64 PNG text, mirrored
// copies, and the empty picture that icons drawn in code start from.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace ImagesX {

// The image in base64 text `s` (line breaks inside are skipped); a null
// image for empty text or text that is no image.
QImage PictureFromString(const QString& s);

// Mirror images: left-right and top-bottom.  `p` is not changed.
QImage hFlip(const QImage& p);
QImage vFlip(const QImage& p);

// A transparent square picture `size` logical pixels wide, at the device
// pixel ratio `dpr`.
QPixmap blankPicture(int size, qreal dpr);

}   // namespace ImagesX
