#pragma once

// A line chart built from plain data: lines over the categories 1 to n (one
// value per category), a category axis with major divisions every
// `majorUnit` categories and labels at every `labelInterval`-th category, a
// value axis whose labels carry a suffix, and the data point nearest the
// mouse reported as it moves.  Values that are not finite numbers are left
// out.  Qt Charts stays inside this class.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

struct LineSeriesData {
    QString title;
    QColor colour;
    int width = 1;
    std::vector<double> values;   // values[i] belongs to category i + 1
};

struct CategoryAxisData {
    QString title;
    qint64 count = 0;           // categories 1 to count
    double majorUnit = 1;       // a unit that is not a finite number above 0 counts as 1;
                                // at most 10,000 divisions are drawn
    qint64 labelInterval = 1;   // labels at 0-based indexes that are multiples of it; 0 or less: the first only
};

class LineChartView : public QWidget {
    Q_OBJECT
public:
    explicit LineChartView(QWidget* parent = nullptr);
    ~LineChartView() override;

    void setTitle(const QString& title);
    void setLegendAlignment(Qt::Alignment alignment);
    // Replaces the lines and the category axis; repaints once.
    void setData(const QVector<LineSeriesData>& series, const CategoryAxisData& categories);
    void setValueAxis(const QString& title, const QString& labelSuffix);
    void setAxisLineColour(const QColor& colour);   // both axes
    void setValueLabelColour(const QColor& colour);
    void setLegendTextColour(const QColor& colour);

    int seriesCount() const;
    LineSeriesData series(int index) const;
    // Values of a line as drawn (finite ones only).
    int drawnPointCount(int series) const;
    CategoryAxisData categoryAxis() const;
    // Where the category axis draws its major divisions and which labels
    // it shows (empty texts are not listed).
    QVector<double> categoryDivisions() const;
    QStringList categoryLabels() const;
    QString valueAxisTitle() const;
    QString valueLabelFormat() const;
    QColor axisLineColour() const;
    QColor valueLabelColour() const;
    QColor legendTextColour() const;
    // The point of `series` at 0-based `index`, in this widget's coordinates.
    QPoint pointPosition(int series, qint64 index) const;

    QImage toImage(const QSize& size, const QColor& background = Qt::white) const;
    void render(QPainter* painter, const QRectF& target) const;

signals:
    // The data point nearest the mouse changed to this one.
    void closestPointChanged(int series, qint64 index, double value);
    // The mouse left the plot area sideways after a point was reported.
    void closestPointCleared();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend struct LineChartTracker;
};
