#pragma once

// A pie chart built from plain data: one slice per value with its colour,
// the label drawn beside it and the title shown in the legend.  Slices can
// be selected (drawn moved out from the centre); the selection belongs to a
// slice position and stays across new data, fitted to the slice count.
// Qt Charts stays inside this class.

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class QPainter;

struct PieSliceData {
    QString title;      // in the legend
    QString label;      // beside the slice
    double value = 0;   // a value that is not a finite number above 0 draws no slice
    QColor colour;
};

class PieChartView : public QWidget {
    Q_OBJECT
public:
    explicit PieChartView(QWidget* parent = nullptr);
    ~PieChartView() override;

    void setTitle(const QString& title);
    // Where the legend stands: Qt::AlignRight, AlignLeft, AlignTop or
    // AlignBottom.
    void setLegendAlignment(Qt::Alignment alignment);
    // The angle where the first slice starts, in degrees clockwise from
    // the top.
    void setStartAngle(qreal degrees);
    // While enabled, a click on a slice toggles its selection.
    void setSelectionEnabled(bool enabled);
    void setSelectedSlices(const QVector<bool>& selected);
    QVector<bool> selectedSlices() const;
    void setLabelColour(const QColor& colour);
    void setLegendTextColour(const QColor& colour);
    // Replaces the slices.
    void setSlices(const QVector<PieSliceData>& slices);
    // No slices; the selection is kept for the slices that come next.
    void clearSlices();

    int sliceCount() const;
    PieSliceData slice(int index) const;
    QString legendText(int index) const;
    bool isSliceDrawnSelected(int index) const;
    QColor labelColour() const;
    QColor legendTextColour() const;
    // A point inside the slice, in this widget's coordinates.
    QPoint slicePoint(int index) const;

    // The chart laid out at `size` as a picture on `background` (for
    // printing); the view itself is left as it was.
    QImage toImage(const QSize& size, const QColor& background = Qt::white) const;
    // Draws the chart as shown into `target`, keeping its proportions.
    void render(QPainter* painter, const QRectF& target) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
