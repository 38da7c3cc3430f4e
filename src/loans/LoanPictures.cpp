#include "loans/LoanPictures.h"

#include "controls/ImagesX.h"

#include <QPainter>
#include <QPainterPath>

namespace LoanPictures {

QPixmap pie(int size, qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    const QRectF disc(1.5, 1.5, 13, 13);
    p.setPen(QPen(Qt::white, 0.6));
    struct Slice { int start; int span; QColor colour; };
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    const Slice slices[] = {
        {90 * 16, 150 * 16, QColor(0xE0, 0x3B, 0x3B)},
        {240 * 16, 130 * 16, QColor(0x2F, 0x6F, 0xD8)},
        {10 * 16, 80 * 16, QColor(0x3B, 0xA5, 0x4A)},
    };
    for (const Slice& s : slices) {
        p.setBrush(s.colour);
        p.drawPie(disc, s.start, s.span);
    }
    return pm;
}

QPixmap lineChart(int size, qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(14.5, 14));
    const QPointF points[] = {{4.5, 11}, {7.5, 6.5}, {10.5, 8.5}, {13.5, 3}};
    const QColor blue(0x1E, 0x6F, 0xE0);
    p.setPen(QPen(blue, 1.2));
    p.drawPolyline(points, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 1.4, 1.4);
    return pm;
}

}  // namespace LoanPictures
