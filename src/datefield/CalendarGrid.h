#pragma once

// The calendar's month grid: six weeks of day numbers, Sunday to Saturday,
// in 26-pixel columns.  Each cell holds its date; the window that owns the
// grid paints the marks behind a cell and chooses its text colour, and
// hears of clicks and of the pointer moving over it.

#include "datefield/Date.h"
#include "datefield/MonthGrid.h"

#include <QWidget>

#include <array>
#include <functional>

class CalendarGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 26;

    explicit CalendarGrid(QWidget* parent = nullptr);

    void setDays(const std::array<Date, MonthGrid::kRows * MonthGrid::kColumns>& days);
    Date cellDate(int row, int column) const;
    QString cellText(int row, int column) const;

    QRect cellRect(int row, int column) const;
    // The row or column at a point in the grid, or -1 off the cells.
    int rowAt(int y) const;
    int columnAt(int x) const;
    // Repaints one cell; nothing for a position off the grid.
    void updateCell(int row, int column);

    // Paints the marks behind a cell (the painter's origin at the cell).
    std::function<void(QPainter& g, const QRect& cell, int row, int column)> CellBackgroundPaint;
    // May set the painter's pen to the colour of the cell's text.
    std::function<void(QPainter& g, int row, int column)> CellTextPaint;
    std::function<void(int row, int column)> CellClick;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int rowTop(int row) const;

    std::array<Date, MonthGrid::kRows * MonthGrid::kColumns> mDays{};
};
