#include "datefield/CalendarOval.h"

#include <QPainter>

CalendarOval::CalendarOval(const QColor& fill, const QColor& ring, QWidget* parent)
    : QWidget(parent)
    , fill_(fill)
    , ring_(ring)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CalendarOval::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(ring_, 1));
    g.setBrush(fill_);
    g.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
