/*
 * Fills the widget and draws a bevel one ring at a time: ring i has its top and left edges in
 * TopLeftColor and its bottom and right edges in BottomRightColor.
 */
#include "mainwindow/shell/Rectangle.h"

#include <QPainter>

#include <algorithm>

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FillColor);
    // Stops before rings cross the middle, so a thickness over half the smaller side draws only
    // the rings that fit.
    for (int i = 0; i < BorderThickness && i * 2 < std::min(width(), height()); ++i) {
        const int r = width() - 1 - i;
        const int b = height() - 1 - i;
        p.setPen(TopLeftColor);
        p.drawLine(i, i, r, i);
        p.drawLine(i, i, i, b);
        p.setPen(BottomRightColor);
        p.drawLine(i, b, r, b);
        p.drawLine(r, i, r, b);
    }
}
