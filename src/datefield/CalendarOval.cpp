/*
 * Draws an antialiased oval with a one-pixel ring, and lets mouse presses pass through to the
 * widget under it.
 */
#include "datefield/CalendarOval.h"

#include <QPainter>

CalendarOval::CalendarOval(const QColor& fill, const QColor& ring, QWidget* parent)
    : QWidget(parent), mFill(fill), mRing(ring)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CalendarOval::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(mRing, 1));
    g.setBrush(mFill);
    // The half-pixel inset keeps the ring inside the widget.
    g.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
