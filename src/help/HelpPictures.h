#pragma once

// The pictures of the help window: the three 16 x 16 node icons of the topic
// tree, drawn in code at the device pixel ratio asked for.

#include <QPixmap>

namespace HelpPictures {

QPixmap closedBook(qreal dpr = 1.0);   // a closed purple book
QPixmap openBook(qreal dpr = 1.0);     // an open purple book
QPixmap page(qreal dpr = 1.0);         // a page with lines of text

}   // namespace HelpPictures
