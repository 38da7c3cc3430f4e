/*
 * Paints each frame on an off-screen picture of the designed size and stretches that picture over
 * the whole widget. Event_Open fixes the designed size; before that, the widget's current size is
 * used.
 */
#include "controls/RubberCanvas.h"

#include <QImage>

#include <algorithm>

RubberCanvas::RubberCanvas(QWidget* parent) : QWidget(parent) {}

void RubberCanvas::Event_Open()
{
    orgWidth = width();
    orgHeight = height();
    mOpened = true;
    opened();
}

void RubberCanvas::paintEvent(QPaintEvent*)
{
    // Until the canvas is opened, the designed size follows the widget, so the picture maps onto
    // it pixel for pixel.
    if (!mOpened) {
        orgWidth = width();
        orgHeight = height();
    }
    orgWidth = std::max(orgWidth, 1);
    orgHeight = std::max(orgHeight, 1);

    const double ratio = devicePixelRatioF();
    QImage picture(QSize(orgWidth, orgHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter pg(&picture);
        paintDesigned(pg, QSize(orgWidth, orgHeight));
    }
    // Stretched without smoothing, so a frame stays crisp at any scale.
    QPainter g(this);
    g.drawImage(rect(), picture);
}
