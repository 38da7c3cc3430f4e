/*
 * Helpers shared by the chart views. createView styles a chart with the owner's fonts, no
 * backgrounds or animation, palette text colours and 4-pixel margins. It then puts a frameless,
 * see-through QChartView in a new zero-margin layout that fills the owner. picture and paint
 * render the chart's scene into an image or onto a painter.
 */
#include "controls/charts/ChartLook.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QPainter>
#include <QVBoxLayout>

namespace ChartLook {

QFont font(const QWidget* owner, int pixelSize, bool bold)
{
    QFont f = owner->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QChartView* createView(QChart* chart, QWidget* owner)
{
    const QColor text = owner->palette().color(QPalette::WindowText);
    chart->setTitleFont(font(owner, kTitlePixels, true));
    chart->legend()->setFont(font(owner, kTextPixels, false));
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setLabelColor(text);
    applyPalette(chart, owner);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* view = new QChartView(chart, owner);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    view->viewport()->setAutoFillBackground(false);
    // The layout is made on the owner, so each owner should get only one view.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

void applyPalette(QChart* chart, const QWidget* owner)
{
    chart->setTitleBrush(owner->palette().color(QPalette::WindowText));
}

QImage picture(QChartView* view, const QSize& size, const QColor& background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Filling comes first, so an empty size still returns a filled, empty image.
    image.fill(background);
    if (size.isEmpty())
        return image;
    QChart* chart = view->chart();
    const QRectF laidOut = chart->geometry();
    // The chart is laid out again at the requested size, not scaled; with a 300×200 chart and an
    // 800×600 picture, axes and legend get the room of 800×600.
    chart->setGeometry(QRectF(laidOut.topLeft(), QSizeF(size)));
    if (chart->layout())
        chart->layout()->activate();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        view->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), chart->geometry());
    }
    chart->setGeometry(laidOut);
    if (chart->layout())
        chart->layout()->activate();
    return image;
}

void paint(QChartView* view, QPainter* painter, const QRectF& target)
{
    // KeepAspectRatio leaves bands in target when its proportions differ from the chart's.
    view->scene()->render(painter, target, view->chart()->geometry(), Qt::KeepAspectRatio);
}

}   // namespace ChartLook
