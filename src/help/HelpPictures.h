#pragma once

// The pictures of the help window: the three 16 x 16 node icons of the topic
// tree and the 32 x 32 application logo of the header bands.  All are drawn
// in code, at the device pixel ratio asked for.

#include <QPixmap>

namespace HelpPictures {

QPixmap closedBook(qreal dpr = 1.0);   // a closed purple book
QPixmap openBook(qreal dpr = 1.0);     // an open purple book
QPixmap page(qreal dpr = 1.0);         // a page with lines of text

// The application logo: a dark blue rounded square split diagonally into a
// lighter and a darker half, with plus, minus and times in light grey and an
// equals sign in orange.  32 x 32 logical pixels.
QPixmap appLogo(qreal dpr = 1.0);

}  // namespace HelpPictures
