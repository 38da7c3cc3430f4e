/*
 * Draws a line chart over categories numbered 1 to count. setData replaces every QLineSeries,
 * leaving out non-finite values. It then rebuilds the category divisions and the hand-placed
 * labels, and fits the value axis with zero included. The chart, the view and both axes are made
 * once in the constructor and held by Private along with a copy of the data. A filter on the
 * viewport sends mouse moves to track, which reports through closestPointChanged the series whose
 * point at the nearest category lies closest in height. Labels move with every plot area change,
 * and palette changes recolour texts and the grid.
 */
#include "controls/charts/LineChartView.h"

#include "controls/charts/ChartLook.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// More divisions than this are drawn further apart.
constexpr double kMostDivisions = 10000;

}   // namespace

struct LineChartView::Private {
    LineChartView* q = nullptr;
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    // The category axis draws the major divisions; its own labels are
    // blank (they keep the room for ours) and the category labels are
    // text items placed under the chosen categories.
    QValueAxis* categories = nullptr;
    QValueAxis* values = nullptr;
    QList<QGraphicsSimpleTextItem*> labels;
    // Parallel to labels: entry i is the category that label i shows.
    QVector<double> labelledCategories;
    QList<QLineSeries*> lines;
    QObject* tracker = nullptr;
    QVector<LineSeriesData> data;
    CategoryAxisData categoryData;
    bool tracking = false;   // a point is being reported
    // trackedSeries and trackedIndex hold values only while tracking is true.
    int trackedSeries = -1;
    qint64 trackedIndex = -1;

    void buildCategoryAxis();
    void applyPalette();
    void placeLabels();
    void fitValueAxis();
    void track(const QPoint& viewportPos);
    void clearTracking(bool report);
};

void LineChartView::Private::buildCategoryAxis()
{
    // At least 1, so an empty data set still gets an axis.
    const qint64 count = std::max<qint64>(categoryData.count, 1);
    // A single category gets a range one wide around 1, which puts it in the middle rather than at
    // a zero-wide range.
    if (count == 1)
        categories->setRange(0.5, 1.5);
    else
        categories->setRange(1, double(count));
    // The unit falls back to 1 when it is not finite or not above 0.
    double unit = std::isfinite(categoryData.majorUnit) && categoryData.majorUnit > 0 ? categoryData.majorUnit : 1.0;
    unit = std::max(unit, double(count - 1) / kMostDivisions);
    // Divisions fall on categories 1, 1 + unit, 1 + 2·unit and so on.
    categories->setTickAnchor(1);
    categories->setTickInterval(unit);

    qDeleteAll(labels);
    labels.clear();
    labelledCategories.clear();
    const qint64 interval = categoryData.labelInterval;
    // Labels every interval-th category from 1: count 10 with interval 3 gives 1, 4, 7, 10. An
    // interval of 0 or less labels category 1 only.
    for (qint64 k = 0; k < count; k += std::max<qint64>(interval, 1)) {
        labelledCategories.append(double(k + 1));
        if (interval <= 0)
            break;
    }
    for (double category : labelledCategories) {
        // Parented to the chart, so the item lives in the chart's coordinates, the same ones
        // plotArea and mapToPosition use.
        auto* item = new QGraphicsSimpleTextItem(QString::number(qint64(category)), chart);
        item->setFont(categories->labelsFont());
        item->setBrush(categories->labelsBrush());
        labels.append(item);
    }
    placeLabels();
}

// The texts callers do not colour follow the palette: the titles and the
// category labels.
void LineChartView::Private::applyPalette()
{
    ChartLook::applyPalette(chart, q);
    const QColor text = q->palette().color(QPalette::WindowText);
    categories->setLabelsColor(text);
    categories->setTitleBrush(text);
    values->setTitleBrush(text);
    for (QGraphicsSimpleTextItem* item : labels)
        item->setBrush(text);
    const QColor window = q->palette().color(QPalette::Window);
    // The grid is 85 % window and 15 % text: a white window with black text gives a grey of about
    // 217.
    const QColor grid =
        QColor::fromRgbF(window.redF() * 0.85f + text.redF() * 0.15f, window.greenF() * 0.85f + text.greenF() * 0.15f,
                         window.blueF() * 0.85f + text.blueF() * 0.15f);
    categories->setGridLineColor(grid);
    values->setGridLineColor(grid);
}

void LineChartView::Private::placeLabels()
{
    const QRectF plot = chart->plotArea();
    for (int i = 0; i < labels.size(); ++i) {
        QGraphicsSimpleTextItem* item = labels[i];
        const double category = labelledCategories[i];
        // Hidden when there is no series to map through, or when the category lies outside the
        // axis range.
        const bool shown = !lines.isEmpty() && category >= categories->min() && category <= categories->max();
        item->setVisible(shown);
        if (!shown)
            continue;
        const double x = chart->mapToPosition(QPointF(category, 0), lines.first()).x();
        const QRectF box = item->boundingRect();
        // Centred under its category, 4 pixels below the plot area.
        item->setPos(x - box.width() / 2, plot.bottom() + 4);
    }
}

void LineChartView::Private::fitValueAxis()
{
    // Both ends start at 0, so the range always takes in zero: values 3 to 7 give 0 to 7, and -5
    // to -2 give -5 to 0.
    double low = 0;
    double high = 0;
    for (const LineSeriesData& s : data) {
        for (double v : s.values) {
            if (!std::isfinite(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // With no data, or only zeros, the range becomes 0 to 1.
    if (high <= low)
        high = low + 1;
    values->setRange(low, high);
    values->setTickCount(5);
    values->applyNiceNumbers();
}

void LineChartView::Private::clearTracking(bool report)
{
    // Returning when nothing is tracked avoids a repeated cleared signal.
    if (!tracking)
        return;
    tracking = false;
    trackedSeries = -1;
    trackedIndex = -1;
    chart->update();
    if (report)
        emit q->closestPointCleared();
}

void LineChartView::Private::track(const QPoint& viewportPos)
{
    // A series is needed to map positions to values.
    if (lines.isEmpty() || categoryData.count < 1)
        return;
    // Viewport to scene to chart coordinates.
    const QPointF at = chart->mapFromScene(view->mapToScene(viewportPos));
    const QRectF plot = chart->plotArea();
    // Only the sides are checked; a pointer above or below the plot area still tracks.
    if (at.x() < plot.left() || at.x() > plot.right()) {
        clearTracking(true);
        return;
    }
    const double x = chart->mapToValue(at, lines.first()).x();
    // Rounds to the nearest category and makes it 0-based: x = 3.4 gives 3, so index 2, clamped to
    // the data.
    const qint64 index = std::clamp<qint64>(std::llround(x) - 1, 0, categoryData.count - 1);
    int best = -1;
    double bestDistance = 0;
    for (int s = 0; s < data.size(); ++s) {
        const std::vector<double>& v = data[s].values;
        // Series that are too short, or have a gap at this category, take no part.
        if (index >= qint64(v.size()) || !std::isfinite(v[size_t(index)]))
            continue;
        const QPointF p = chart->mapToPosition(QPointF(double(index + 1), v[size_t(index)]), lines[s]);
        const double distance = std::abs(p.y() - at.y());
        // The comparison is strict, so on a tie the earlier series wins.
        if (best < 0 || distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    if (best < 0) {
        clearTracking(true);
        return;
    }
    // The same point again raises no signal.
    if (tracking && best == trackedSeries && index == trackedIndex)
        return;
    tracking = true;
    trackedSeries = best;
    trackedIndex = index;
    chart->update();
    emit q->closestPointChanged(best, index, data[best].values[size_t(index)]);
}

// Follows the mouse over the chart view's viewport.
struct LineChartTracker : QObject {
    LineChartView::Private* d;
    explicit LineChartTracker(LineChartView::Private* p, QObject* parent) : QObject(parent), d(p) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning the base result lets the viewport still handle every event.
        if (event->type() == QEvent::MouseMove)
            d->track(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            d->clearTracking(false);
        return QObject::eventFilter(watched, event);
    }
};

LineChartView::LineChartView(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->chart = new QChart;
    d->categories = new QValueAxis;
    // Dynamic ticks let the anchor and interval set the divisions, not a tick count.
    d->categories->setTickType(QValueAxis::TicksDynamic);
    d->categories->setLabelFormat(QStringLiteral(" "));
    d->categories->setMinorTickCount(0);
    d->values = new QValueAxis;
    d->chart->addAxis(d->categories, Qt::AlignBottom);
    d->chart->addAxis(d->values, Qt::AlignLeft);
    d->view = ChartLook::createView(d->chart, this);
    // Set only here: applyPalette leaves the value labels alone, so a colour from
    // setValueLabelColour survives palette changes.
    d->values->setLabelsColor(palette().color(QPalette::WindowText));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(d->categories), static_cast<QAbstractAxis*>(d->values)}) {
        axis->setLabelsFont(ChartLook::font(this, ChartLook::kTextPixels, false));
        axis->setTitleFont(ChartLook::font(this, ChartLook::kTextPixels, true));
    }
    d->values->setLabelFormat(QStringLiteral("%g"));
    d->applyPalette();
    // Labels are positioned by hand, so they must move whenever the plot area does, for example on
    // a resize.
    connect(d->chart, &QChart::plotAreaChanged, this, [this] { d->placeLabels(); });
    // Without tracking, moves would arrive only with a button held.
    d->view->viewport()->setMouseTracking(true);
    d->tracker = new LineChartTracker(d.get(), this);
    d->view->viewport()->installEventFilter(d->tracker);
}

// The viewport goes with the base class, after Private: it must no longer
// report to it.
LineChartView::~LineChartView() { d->view->viewport()->removeEventFilter(d->tracker); }

void LineChartView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        d->applyPalette();
    QWidget::changeEvent(event);
}

void LineChartView::setTitle(const QString& title) { d->chart->setTitle(title); }

void LineChartView::setLegendAlignment(Qt::Alignment alignment) { d->chart->legend()->setAlignment(alignment); }

void LineChartView::setData(const QVector<LineSeriesData>& series, const CategoryAxisData& categories)
{
    // Turned off so that no half-built chart is painted.
    d->view->setUpdatesEnabled(false);
    // Cleared silently: new data raises no closestPointCleared.
    d->clearTracking(false);
    for (QLineSeries* line : d->lines) {
        d->chart->removeSeries(line);
        // removeSeries hands ownership back, so the series is deleted here.
        delete line;
    }
    d->lines.clear();
    d->data = series;
    d->categoryData = categories;
    d->categories->setTitleText(categories.title);
    for (const LineSeriesData& s : series) {
        auto* line = new QLineSeries;
        line->setName(s.title);
        QPen pen(s.colour);
        pen.setWidth(s.width);
        line->setPen(pen);
        line->setPointsVisible(false);
        QList<QPointF> points;
        points.reserve(qsizetype(s.values.size()));
        for (size_t i = 0; i < s.values.size(); ++i) {
            // A skipped point keeps the x of the later ones at i + 1, and the line joins the
            // neighbouring points across it.
            if (std::isfinite(s.values[i]))
                points.append(QPointF(double(i + 1), s.values[i]));
        }
        line->replace(points);
        d->chart->addSeries(line);
        // Attaching comes after addSeries, since series and axes must both belong to the chart.
        line->attachAxis(d->categories);
        line->attachAxis(d->values);
        d->lines.append(line);
    }
    // Comes after the series are in place, because placeLabels maps through lines.first().
    d->buildCategoryAxis();
    d->fitValueAxis();
    d->view->setUpdatesEnabled(true);
    d->view->viewport()->update();
}

void LineChartView::setValueAxis(const QString& title, const QString& labelSuffix)
{
    d->values->setTitleText(title);
    QString escaped = labelSuffix;
    // The format is printf-style, so a suffix "%" becomes "%g%%" and shows as, say, "12%".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    d->values->setLabelFormat(QStringLiteral("%g") + escaped);
}

void LineChartView::setAxisLineColour(const QColor& colour)
{
    d->categories->setLinePenColor(colour);
    d->values->setLinePenColor(colour);
}

void LineChartView::setValueLabelColour(const QColor& colour) { d->values->setLabelsColor(colour); }

void LineChartView::setLegendTextColour(const QColor& colour) { d->chart->legend()->setLabelColor(colour); }

int LineChartView::seriesCount() const { return static_cast<int>(d->data.size()); }

// An index out of range gives a default LineSeriesData.
LineSeriesData LineChartView::series(int index) const { return d->data.value(index); }

int LineChartView::drawnPointCount(int series) const
{
    // Counts only the finite points that were drawn.
    return series >= 0 && series < d->lines.size() ? static_cast<int>(d->lines[series]->count()) : 0;
}

CategoryAxisData LineChartView::categoryAxis() const { return d->categoryData; }

QVector<double> LineChartView::categoryDivisions() const
{
    QVector<double> divisions;
    const double unit = d->categories->tickInterval();
    // Steps from the anchor by the interval, with 1e-9 of slack for rounding: range 1 to 10 with
    // unit 3 gives 1, 4, 7, 10.
    for (double v = d->categories->tickAnchor(); v <= d->categories->max() + 1e-9; v += unit) {
        if (v >= d->categories->min() - 1e-9)
            divisions.append(v);
    }
    return divisions;
}

QStringList LineChartView::categoryLabels() const
{
    QStringList shown;
    // Only labels visible after the last placement are listed.
    for (const QGraphicsSimpleTextItem* item : d->labels) {
        if (item->isVisible())
            shown.append(item->text());
    }
    return shown;
}

QString LineChartView::valueAxisTitle() const { return d->values->titleText(); }

QString LineChartView::valueLabelFormat() const { return d->values->labelFormat(); }

QColor LineChartView::axisLineColour() const { return d->categories->linePenColor(); }

QColor LineChartView::valueLabelColour() const { return d->values->labelsColor(); }

QColor LineChartView::legendTextColour() const { return d->chart->legend()->labelColor(); }

QPoint LineChartView::pointPosition(int series, qint64 index) const
{
    if (series < 0 || series >= d->lines.size() || index < 0 || index >= qint64(d->data[series].values.size()))
        return {};
    const QPointF inChart =
        d->chart->mapToPosition(QPointF(double(index + 1), d->data[series].values[size_t(index)]), d->lines[series]);
    // Chart to scene to view, then from the viewport to this widget.
    const QPoint inView = d->view->mapFromScene(d->chart->mapToScene(inChart));
    return d->view->viewport()->mapTo(this, inView);
}

QImage LineChartView::toImage(const QSize& size, const QColor& background) const
{
    return ChartLook::picture(d->view, size, background);
}

void LineChartView::render(QPainter* painter, const QRectF& target) const
{
    ChartLook::paint(d->view, painter, target);
}
