/*
 * Paints three 32 x 32 icons with QPainter on transparent images. Each public accessor builds its
 * image once, on its first call, through a function-local static, and returns a reference to that
 * one image afterwards.
 */
#include "mainwindow/shell/ShellPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The one green shared by the tape and stop-watch pictures.
const QColor kGreen(79, 186, 111);

QImage blank()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so pixels that are never painted stay clear.
    img.fill(Qt::transparent);
    return img;
}

QImage makePin()
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The needle, towards the lower right.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(29, 29));
    // The body and the collar.
    p.translate(13, 13);
    p.rotate(45);
    p.setPen(QPen(QColor(0xEB, 0xBA, 0x16), 1.5));
    p.setBrush(QColor(0xEF, 0xCE, 0x4A));
    p.drawRoundedRect(QRectF(-4, -9, 8, 14), 2, 2);
    p.setBrush(QColor(0xEB, 0xBA, 0x16));
    p.drawRoundedRect(QRectF(-8, 5, 16, 4), 1.5, 1.5);
    // The head.
    p.setBrush(QColor(0xEF, 0xCE, 0x4A));
    p.drawRoundedRect(QRectF(-7, -13, 14, 5), 2, 2);
    return img;
}

QImage makeTape()
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(3, 10 + 6 * i), QPointF(7, 10 + 6 * i));
    p.drawLine(QPointF(11, 16), QPointF(24, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath head;
    // A triangle with its tip at x 30 and base at x 19 caps the shaft, which ends at x 24 inside
    // it.
    head.moveTo(30, 16);
    head.lineTo(19, 6);
    head.lineTo(19, 26);
    head.closeSubpath();
    p.drawPath(head);
    return img;
}

QImage makeStopWatch()
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(16, 30 - 4 * i), 1.6, 1.6);
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 19), QPointF(16, 9));
    p.setPen(Qt::NoPen);
    QPainterPath head;
    head.moveTo(16, 2);
    head.lineTo(6, 13);
    head.lineTo(26, 13);
    head.closeSubpath();
    p.drawPath(head);
    return img;
}

}   // namespace

namespace ShellPictures {

const QImage& pin()
{
    // Initialised on first use; C++ makes this initialisation thread-safe.
    static const QImage img = makePin();
    return img;
}

const QImage& tape()
{
    static const QImage img = makeTape();
    return img;
}

const QImage& stopWatch()
{
    static const QImage img = makeStopWatch();
    return img;
}

}   // namespace ShellPictures
