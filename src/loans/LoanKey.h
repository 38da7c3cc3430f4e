#pragma once

// The small picture keys of the loan window (the profile keys, Print,
// Clear): one look for all, made with the window's ControlMaker, and the
// picture a key shows.

#include <QPixmap>
#include <QRect>
#include <QString>

class ControlMaker;
class QPainter;
class QWidget;
class ZQ_CalcButton;

namespace LoanKey {

// A new key at `bounds` in window coordinates with its edge locks and tip.
ZQ_CalcButton* make(ControlMaker& make, QWidget* parent, const char* name, const QRect& bounds, int locks,
                    const QString& tip);

// Draws `picture` on `key`, from a picture at twice the screen's density
// so that the three-quarter scaling stays sharp.
void paintPicture(const ZQ_CalcButton* key, QPainter& g, QPixmap (*picture)(qreal));

}   // namespace LoanKey
