/*
 * Paints an antialiased rounded rectangle, inset by half the pen width so the border stroke stays
 * inside the widget.
 */
#include "mainwindow/shell/RoundRectangle.h"

#include <QPainter>

RoundRectangle::RoundRectangle(QWidget* parent) : QWidget(parent) {}

void RoundRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = BorderThickness / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (BorderThickness > 0)
        p.setPen(QPen(BorderColor, BorderThickness));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(FillColor);
    // CornerWidth and CornerHeight are full corner sizes; they are halved to the radii that
    // drawRoundedRect takes.
    p.drawRoundedRect(r, CornerWidth / 2.0, CornerHeight / 2.0);
}
