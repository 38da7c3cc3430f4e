#pragma once

// What the pie and the line chart views share: the chart's plain look (no
// background of its own, texts in the palette's colour, no animation) and
// the pictures taken of it for printing.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>

class QChart;
class QChartView;
class QPainter;
class QPalette;
class QWidget;

namespace ChartLook {

// Text sizes in pixels: the title, and the legend and labels.
constexpr int kTitlePixels = 12;
constexpr int kTextPixels = 10;

// The owner's font at a pixel size.
QFont font(const QWidget* owner, int pixelSize, bool bold);

// A new chart view on `chart` inside `owner`, filling it.
QChartView* createView(QChart* chart, QWidget* owner);

// The texts that callers do not colour (the title) in the owner's
// palette; called again when the palette changes.
void applyPalette(QChart* chart, const QWidget* owner);

// The picture of the chart laid out at `size`, on `background`.
QImage picture(QChartView* view, const QSize& size, const QColor& background);

// Draws the chart as laid out now into `target`, keeping its proportions.
void paint(QChartView* view, QPainter* painter, const QRectF& target);

}   // namespace ChartLook
