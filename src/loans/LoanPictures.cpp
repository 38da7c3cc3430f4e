/*
 * Draws the loan window's small pictures in code. The two chart-tab pictures are laid out on a
 * 16-unit grid and scaled to the side asked for. The five key pictures are drawn on a
 * kKeyPictureSide canvas without scaling. Every function starts from ImagesX::blankPicture at the
 * given density and paints with antialiasing through its own QPainter. The plus and minus keys
 * share signDisc and differ only in their colours and in whether the upright bar is drawn.
 */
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
    // Scaling by size / 16 makes the 16-unit drawing fill the picture; at size 32 every coordinate
    // doubles, so the disc becomes (3, 3, 26, 26).
    p.scale(size / 16.0, size / 16.0);
    // The 1.5 inset leaves room inside the grid for the white pen, which also draws the line
    // between neighbouring slices.
    const QRectF disc(1.5, 1.5, 13, 13);
    p.setPen(QPen(Qt::white, 0.6));
    struct Slice {
        int start;
        int span;
        QColor colour;
    };
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    const Slice slices[] = {
        {90 * 16, 150 * 16, QColor(0xE0, 0x3B, 0x3B)},
        {240 * 16, 130 * 16, QColor(0x2F, 0x6F, 0xD8)},
        {10 * 16, 80 * 16, QColor(0x3B, 0xA5, 0x4A)},
    };
    // The spans 150 + 130 + 80 make 360 degrees: 90 to 240, 240 to 370 (that is, 10), then 10 to
    // 90, so the slices close the whole disc.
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
    // Square caps make the two axis lines meet fully at the corner (2, 14).
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(14.5, 14));
    const QPointF points[] = {{4.5, 11}, {7.5, 6.5}, {10.5, 8.5}, {13.5, 3}};
    const QColor blue(0x1E, 0x6F, 0xE0);
    p.setPen(QPen(blue, 1.2));
    p.drawPolyline(points, 4);
    // With the pen off, each point of the line gets a filled dot of radius 1.4 in the line's
    // colour.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 1.4, 1.4);
    return pm;
}

namespace {

// A disc shaded from `top` to `bottom` with its rim, a light inner ring
// and a soft shadow beneath, carrying a white plus or minus.
QPixmap signDisc(qreal dpr, const QColor& top, const QColor& bottom, const QColor& rim, bool plus)
{
    QPixmap pm = ImagesX::blankPicture(kKeyPictureSide, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shadow is drawn first, one unit right of and two units below the disc (2.5, 3.5 against
    // 1.5, 1.5), so the disc covers most of it.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(2.5, 3.5, 28, 28));
    // The gradient runs from y 1 to 30, the disc's full height.
    QLinearGradient fill(0, 1, 0, 30);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(rim, 1.2));
    p.drawEllipse(QRectF(1.5, 1.5, 28, 28));
    // Without a brush the inner ring is only a stroke over the gradient.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawEllipse(QRectF(3.5, 3.5, 24, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Both bars are centred on (15.5, 15.5), the disc's centre; the horizontal bar alone reads as
    // a minus.
    p.drawRoundedRect(QRectF(7.5, 13, 16, 5), 1, 1);
    if (plus)
        p.drawRoundedRect(QRectF(13, 7.5, 5, 16), 1, 1);
    return pm;
}

}   // namespace

QPixmap addKey(qreal dpr)
{
    return signDisc(dpr, QColor(0xB8, 0xD8, 0x3A), QColor(0x6F, 0xA8, 0x1E), QColor(0x4A, 0x7D, 0x12), true);
}

QPixmap renameKey(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(kKeyPictureSide, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The top quarter stays empty; a soft shadow line under the box.
    p.setPen(QPen(QColor(0, 0, 0, 50), 2));
    // The shadow line is drawn before the box, just under the box's bottom edge at y 24.
    p.drawLine(QPointF(3, 25.5), QPointF(29, 25.5));
    p.setPen(QPen(QColor(0x8A, 0x8A, 0x8A), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1, 9, 30, 15), 3, 3);
    // The I-beam cursor.
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1.4, Qt::SolidLine, Qt::FlatCap));
    // The cursor's upright runs from y 11.5 to 21.5, inside the box's 9 to 24, with a 4-unit cross
    // stroke at each end.
    p.drawLine(QPointF(7, 11.5), QPointF(7, 21.5));
    p.drawLine(QPointF(5, 11.5), QPointF(9, 11.5));
    p.drawLine(QPointF(5, 21.5), QPointF(9, 21.5));
    return pm;
}

QPixmap removeKey(qreal dpr)
{
    // plus is false here, so only the horizontal bar is drawn.
    return signDisc(dpr, QColor(0xB0, 0x10, 0x10), QColor(0xF0, 0x55, 0x4A), QColor(0x8A, 0x0C, 0x0C), false);
}

QPixmap backupRestoreKey(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(kKeyPictureSide, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(0xB4, 0xC4, 0xD8);
    const QColor edge(0x5C, 0x6E, 0x86);
    // The top face, narrower at the back than at the front.
    QPainterPath top;
    // The face narrows from 2–30 across at y 19 to 7–25 across at y 5.
    top.moveTo(7, 5);
    top.lineTo(25, 5);
    top.lineTo(30, 19);
    top.lineTo(2, 19);
    top.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(body);
    p.drawPath(top);
    // The platter and its hub.
    p.setBrush(QColor(0x7C, 0x8E, 0xA8));
    // The platter and hub are drawn with the edge pen still set, so both get the outline.
    p.drawEllipse(QRectF(8.5, 7.5, 15, 9));
    p.setBrush(QColor(0x2E, 0x38, 0x48));
    p.drawEllipse(QRectF(14.5, 10.5, 3, 2.5));
    // The darker front band with its light.
    p.setBrush(QColor(0x78, 0x8A, 0xA2));
    // The band starts at y 19, where the top face ends, so the two join with no gap; the light is
    // then filled with the pen off.
    p.drawRoundedRect(QRectF(2, 19, 28, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(24, 22, 3, 3));
    return pm;
}

QPixmap printKey(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(kKeyPictureSide, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor paper(0xCF, 0xE6, 0xFA);
    const QPen frame(QColor(0x2E, 0x6C, 0xC0), 1);
    // The sheet going in at the top.
    p.setPen(frame);
    p.setBrush(paper);
    // This sheet spans y 2.5 to 12.5 and is drawn before the printer body, which starts at 10.5
    // and covers its lower edge.
    p.drawRect(QRectF(8.5, 2.5, 15, 10));
    // The printer.
    QLinearGradient grey(0, 10, 0, 24);
    grey.setColorAt(0, QColor(0xB8, 0xB8, 0xB8));
    grey.setColorAt(1, QColor(0x7C, 0x7C, 0x7C));
    p.setPen(QPen(QColor(0x4A, 0x4A, 0x4A), 1));
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(2.5, 10.5, 27, 13), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0xD0, 0x5A));
    p.drawEllipse(QRectF(24, 13, 3, 3));
    // The sheet coming out at the bottom.
    p.setPen(frame);
    p.setBrush(paper);
    // The sheet coming out is drawn after the body, so it lies over the body's lower part from y
    // 19.5; its two lighter lines stand for printed text.
    p.drawRect(QRectF(8.5, 19.5, 15, 10));
    p.setPen(QPen(QColor(0x2E, 0x6C, 0xC0, 140), 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26.5), QPointF(18, 26.5));
    return pm;
}

}   // namespace LoanPictures
