/*
 * Shows a grid of dates as day numbers and hands painting and mouse input to callbacks set by its
 * owner. setDays replaces the dates and repaints. Columns are a fixed width, while the rows share
 * the widget's height through rowTop. cellRect, rowAt and columnAt all use that one geometry, so a
 * point maps back to the cell drawn there.
 */
#include "datefield/CalendarGrid.h"

#include <QMouseEvent>
#include <QPainter>

CalendarGrid::CalendarGrid(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CalendarGrid::setDays(const std::array<Date, MonthGrid::kRows * MonthGrid::kColumns>& days)
{
    mDays = days;
    update();
}

Date CalendarGrid::cellDate(int row, int column) const
{
    // The dates are stored row by row, so row 1, column 3 is at index kColumns + 3; at() throws
    // when the index is out of range.
    return mDays.at(std::size_t(row * MonthGrid::kColumns + column));
}

QString CalendarGrid::cellText(int row, int column) const { return QString::number(cellDate(row, column).day()); }

// The six rows share the grid's height.
int CalendarGrid::rowTop(int row) const { return row * height() / MonthGrid::kRows; }

QRect CalendarGrid::cellRect(int row, int column) const
{
    // A row's height is the gap between two tops, so the rows fill the height with no gaps: with
    // six rows and a height of 95 the tops are 0, 15, 31, 47, 63, 79 and 95.
    return QRect(column * kColumnWidth, rowTop(row), kColumnWidth, rowTop(row + 1) - rowTop(row));
}

int CalendarGrid::rowAt(int y) const
{
    // Uses the same tops as painting; y below 0 or at or past the height gives -1.
    for (int r = 0; r < MonthGrid::kRows; ++r)
        if (y >= rowTop(r) && y < rowTop(r + 1))
            return r;
    return -1;
}

int CalendarGrid::columnAt(int x) const
{
    // Past the last column is off the grid even when the widget is wider.
    if (x < 0 || x >= kColumnWidth * MonthGrid::kColumns)
        return -1;
    return x / kColumnWidth;
}

void CalendarGrid::updateCell(int row, int column)
{
    // Only negative positions are skipped.
    if (row >= 0 && column >= 0)
        update(cellRect(row, column));
}

void CalendarGrid::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < MonthGrid::kRows; ++row) {
        for (int column = 0; column < MonthGrid::kColumns; ++column) {
            const QRect cell = cellRect(row, column);
            g.save();
            // With the origin moved to the cell, the callbacks draw in cell coordinates.
            g.translate(cell.topLeft());
            if (CellBackgroundPaint)
                CellBackgroundPaint(g, QRect(QPoint(0, 0), cell.size()), row, column);
            // The default text pen comes first so that CellTextPaint can replace it before the
            // number is drawn.
            g.setPen(palette().color(QPalette::WindowText));
            if (CellTextPaint)
                CellTextPaint(g, row, column);
            g.drawText(QRect(QPoint(0, 0), cell.size()), Qt::AlignCenter, cellText(row, column));
            g.restore();
        }
    }
}

void CalendarGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int row = rowAt(p.y());
    const int column = columnAt(p.x());
    // Only a left press inside a cell counts as a click.
    if (e->button() == Qt::LeftButton && row >= 0 && column >= 0 && CellClick)
        CellClick(row, column);
}

void CalendarGrid::mouseMoveEvent(QMouseEvent* e)
{
    // Raw coordinates, truncated; the owner can turn them into a cell with rowAt and columnAt.
    if (MouseMove)
        MouseMove(int(e->position().x()), int(e->position().y()));
}

void CalendarGrid::leaveEvent(QEvent*)
{
    if (MouseExit)
        MouseExit();
}
