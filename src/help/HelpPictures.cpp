/*
 * Paints the three tree icons with QPainter on blank 16-unit pictures from ImagesX at the pixel
 * ratio asked for, sharing the three colour constants. Most coordinates end in .5, so one-unit
 * antialiased strokes fall on pixel centres and stay sharp.
 */
#include "help/HelpPictures.h"

#include "controls/ImagesX.h"

#include <QPainter>
#include <QPainterPath>

namespace HelpPictures {

namespace {

const QColor kPurple(0x7A, 0x3F, 0xB0);
const QColor kPurpleDark(0x4E, 0x22, 0x7A);
const QColor kPaper(0xFA, 0xFA, 0xF4);

}   // namespace

QPixmap closedBook(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(16, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pages seen from the side, then the cover over them.
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(kPaper);
    // The page block runs from y 12.5 to 14.5, just below the cover's bottom edge at 12.5, so it
    // shows as the book's edge.
    p.drawRect(QRectF(4.5, 12.5, 9, 2));
    p.setPen(QPen(kPurpleDark, 1));
    p.setBrush(kPurple);
    p.drawRoundedRect(QRectF(3.5, 1.5, 10, 11), 1.2, 1.2);
    p.setBrush(kPurpleDark);
    // The spine strip runs from 1.5 to 14.5 and covers the left ends of both the cover and the
    // pages.
    p.drawRect(QRectF(3.5, 1.5, 2, 13));
    p.setPen(QPen(QColor(0xE8, 0xD8, 0xF8), 1));
    p.drawLine(QPointF(7.5, 5), QPointF(11.5, 5));
    return pm;
}

QPixmap openBook(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(16, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The cover spread under the two pages.
    p.setPen(QPen(kPurpleDark, 1));
    p.setBrush(kPurple);
    // The cover dips to 6.5 at the top middle and drops to 15 at the bottom middle, so it shows
    // around the pages drawn over it.
    QPainterPath cover;
    cover.moveTo(0.5, 4.5);
    cover.lineTo(8, 6.5);
    cover.lineTo(15.5, 4.5);
    cover.lineTo(15.5, 13.5);
    cover.lineTo(8, 15.0);
    cover.lineTo(0.5, 13.5);
    cover.closeSubpath();
    p.drawPath(cover);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(kPaper);
    // Each page curves from its outer edge in to the spine at x 8; left and right mirror each
    // other about x 8 (1.5 against 14.5, 5 against 11).
    QPainterPath left;
    left.moveTo(1.5, 2.5);
    left.quadTo(5, 2.0, 8, 4.0);
    left.lineTo(8, 13.5);
    left.quadTo(5, 11.5, 1.5, 12.0);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(14.5, 2.5);
    right.quadTo(11, 2.0, 8, 4.0);
    right.lineTo(8, 13.5);
    right.quadTo(11, 11.5, 14.5, 12.0);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0xA0, 0x88, 0xC0), 0.8));
    // On each page the text lines slope down toward the spine and follow the curve of the pages.
    for (qreal y : {5.5, 7.5, 9.5}) {
        p.drawLine(QPointF(3, y - 0.5), QPointF(6.8, y + 0.3));
        p.drawLine(QPointF(9.2, y + 0.3), QPointF(13, y - 0.5));
    }
    return pm;
}

QPixmap page(qreal dpr)
{
    QPixmap pm = ImagesX::blankPicture(16, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The folded corner is filled grey and keeps the sheet's outline pen.
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    QPainterPath fold;
    fold.moveTo(10.5, 0.5);
    fold.lineTo(10.5, 3.5);
    fold.lineTo(13.5, 3.5);
    fold.closeSubpath();
    p.drawPath(fold);
    p.setPen(QPen(QColor(0x5A, 0x7A, 0xB0), 1));
    for (int y : {6, 8, 10, 12})
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(y == 12 ? 8.5 : 11.5, y + 0.5));
    return pm;
}

}   // namespace HelpPictures
