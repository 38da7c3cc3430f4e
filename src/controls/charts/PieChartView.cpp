/*
 * Wraps a Qt Charts pie in a plain widget. The constructor builds one chart, one pie series and
 * the view, and they live as long as the widget. setSlices turns each PieSliceData into a drawn
 * slice and then sets the explode state and legend texts again, since the series is rebuilt. The
 * selection is a list of flags by slice position, fitted to the slice count whenever it is
 * applied, and a selected slice is drawn exploded. slicePoint reads the same pie size and position
 * the constructor set, so its points follow any change to them.
 */
#include "controls/charts/PieChartView.h"

#include "controls/charts/ChartLook.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <cmath>

struct PieChartView::Private {
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QPieSeries* series = nullptr;
    // The data exactly as given, including slices whose value draws nothing, so sliceCount and
    // slice count those too.
    QVector<PieSliceData> slices;
    // One flag per slice position; it can be shorter or longer than slices until applySelection or
    // a click fits it.
    QVector<bool> selected;
    bool selectionEnabled = false;
    // Kept so that slices made later by setSlices take the same colour.
    QColor labelColour;

    void applySelection()
    {
        // Fits the flags to the slice count: with 5 flags and 3 slices the first 3 stay, and with
        // 2 flags the third slice gets false.
        selected.resize(slices.size());
        const QList<QPieSlice*> items = series->slices();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setExploded(selected.value(i));
    }
    void applyLegendTexts()
    {
        // The legend shows the title, while the slice itself carries the label; the loop stops at
        // the shorter of the two lists.
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        for (int i = 0; i < markers.size() && i < slices.size(); ++i)
            markers[i]->setLabel(slices[i].title);
    }
};

PieChartView::PieChartView(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->chart = new QChart;
    d->series = new QPieSeries;
    // The diameter is 0.58 of the plot area's smaller side and the centre sits at 0.47 of its
    // width, which leaves room beside the pie.
    d->series->setPieSize(0.58);
    d->series->setHorizontalPosition(0.47);
    d->chart->addSeries(d->series);
    d->view = ChartLook::createView(d->chart, this);
    // Labels follow the window text colour until setLabelColour replaces it.
    d->labelColour = palette().color(QPalette::WindowText);

    connect(d->series, &QPieSeries::clicked, this, [this](QPieSlice* item) {
        // indexOf gives -1 for a slice not in the series, and the click is then ignored.
        const int index = static_cast<int>(d->series->slices().indexOf(item));
        if (index < 0)
            return;
        if (d->selectionEnabled) {
            // setSelectedSlices can leave the flags shorter than the slices, so they are fitted
            // first to keep the index in range.
            d->selected.resize(d->slices.size());
            d->selected[index] = !d->selected[index];
            item->setExploded(d->selected[index]);
        }
    });
}

PieChartView::~PieChartView() = default;

void PieChartView::changeEvent(QEvent* event)
{
    // The chart is styled again from the new palette before the base class handles the event.
    if (event->type() == QEvent::PaletteChange)
        ChartLook::applyPalette(d->chart, this);
    QWidget::changeEvent(event);
}

void PieChartView::setTitle(const QString& title) { d->chart->setTitle(title); }

void PieChartView::setLegendAlignment(Qt::Alignment alignment) { d->chart->legend()->setAlignment(alignment); }

void PieChartView::setStartAngle(qreal degrees)
{
    d->series->setPieStartAngle(degrees);
    // The end is always start + 360, so the pie stays a full circle; a start of 90 gives 90 to
    // 450.
    d->series->setPieEndAngle(degrees + 360);
}

void PieChartView::setSelectionEnabled(bool enabled) { d->selectionEnabled = enabled; }

void PieChartView::setSelectedSlices(const QVector<bool>& selected)
{
    d->selected = selected;
    // Without slices the flags are only stored; the next setSlices fits and applies them.
    if (!d->slices.isEmpty())
        d->applySelection();
}

QVector<bool> PieChartView::selectedSlices() const { return d->selected; }

void PieChartView::setLabelColour(const QColor& colour)
{
    d->labelColour = colour;
    // Existing slices change here; slices built later read labelColour.
    for (QPieSlice* item : d->series->slices())
        item->setLabelColor(colour);
}

void PieChartView::setLegendTextColour(const QColor& colour) { d->chart->legend()->setLabelColor(colour); }

void PieChartView::setSlices(const QVector<PieSliceData>& slices)
{
    d->slices = slices;
    // The old slices go, and with them their explode state and legend texts, which is why both are
    // set again after the loop.
    d->series->clear();
    for (const PieSliceData& s : slices) {
        // A NaN, infinite, zero or negative value still adds a slice of size 0 with its label
        // hidden, so positions in slices, in the series and in the flags stay aligned.
        const bool drawn = std::isfinite(s.value) && s.value > 0;
        auto* item = new QPieSlice(s.label, drawn ? s.value : 0.0);
        item->setColor(s.colour);
        item->setBorderColor(s.colour);
        item->setLabelColor(d->labelColour);
        item->setLabelFont(ChartLook::font(this, ChartLook::kTextPixels, false));
        item->setLabelVisible(drawn);
        item->setExplodeDistanceFactor(0.1);
        d->series->append(item);
    }
    d->applySelection();
    // The legend markers exist only once the slices are appended, so the titles are set after the
    // loop.
    d->applyLegendTexts();
}

void PieChartView::clearSlices()
{
    // The flags are left alone so the next slices keep the selection.
    d->slices.clear();
    d->series->clear();
}

int PieChartView::sliceCount() const { return static_cast<int>(d->slices.size()); }

// value() gives a default PieSliceData for an index out of range.
PieSliceData PieChartView::slice(int index) const { return d->slices.value(index); }

QString PieChartView::legendText(int index) const
{
    const QList<QLegendMarker*> markers = d->chart->legend()->markers(d->series);
    return index >= 0 && index < markers.size() ? markers[index]->label() : QString();
}

bool PieChartView::isSliceDrawnSelected(int index) const
{
    const QList<QPieSlice*> items = d->series->slices();
    // Reads the state as drawn, not the stored flag; out of range gives false.
    return index >= 0 && index < items.size() && items[index]->isExploded();
}

QColor PieChartView::labelColour() const { return d->labelColour; }

QColor PieChartView::legendTextColour() const { return d->chart->legend()->labelColor(); }

QPoint PieChartView::slicePoint(int index) const
{
    const QList<QPieSlice*> items = d->series->slices();
    if (index < 0 || index >= items.size())
        return {};
    const QRectF plot = d->chart->plotArea();
    // The pie's radius is half its diameter: the smaller side of the plot area times the pie size.
    const qreal radius = std::min(plot.width(), plot.height()) * d->series->pieSize() / 2;
    const QPointF centre(plot.left() + plot.width() * d->series->horizontalPosition(),
                         plot.top() + plot.height() * d->series->verticalPosition());
    const QPieSlice* item = items[index];
    const qreal middle = qDegreesToRadians(item->startAngle() + item->angleSpan() / 2);
    // Angles run clockwise from the top, so x uses sin and y uses -cos; at 0.6 of the radius the
    // point lies inside the slice. A middle angle of 90 degrees gives a point 0.6 radius to the
    // right of the centre.
    const QPointF inChart = centre + QPointF(std::sin(middle), -std::cos(middle)) * radius * 0.6;
    // Chart coordinates go to the scene, then to the view's viewport, then to this widget.
    const QPoint inView = d->view->mapFromScene(d->chart->mapToScene(inChart));
    return d->view->viewport()->mapTo(this, inView);
}

QImage PieChartView::toImage(const QSize& size, const QColor& background) const
{
    return ChartLook::picture(d->view, size, background);
}

void PieChartView::render(QPainter* painter, const QRectF& target) const { ChartLook::paint(d->view, painter, target); }
