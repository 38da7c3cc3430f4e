#pragma once

// The main window's tape (Listbox_Tape): one column of rows in the tape-row
// markup ("<RC0>".."<RC3>" colour tag, "<B>"/"</B>" bold switches), newest at
// the bottom, painted by TapeRowDelegate.  Rows are plain text, never rich
// text.
//
// All rows have one height, so the list lays nothing out: it paints only the
// rows in view and appending a row costs the same on a tape of 100,000 rows
// as on an empty one.  A click selects one row.  The rows are kept in a
// TapeRows; a tape taller than a scroll bar's range (millions of rows at a
// large text size) scrolls a few pixels a step.

#include "mainwindow/tape/TapeRows.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <functional>

class TapeModel;
class TapeRowDelegate;

class TapeList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TapeList(QWidget* parent = nullptr);

    int RowCount() const;
    QString rowText(int row) const;
    const TapeRows& tapeRows() const;
    // Every row as a string (a copy of the whole tape: for tests and small
    // tapes; the file and the report read tapeRows()).
    QStringList rows() const;

    void AddRow(const QString& text);
    void addRows(const QStringList& rows);   // one model insert for all
    // Rows appended by `fill` straight into the store, in one insert (see
    // TapeModel::appendWith).
    bool appendWith(const std::function<bool(TapeRows&)>& fill);
    void RemoveAllRows();
    void setRows(const QStringList& rows);   // replaces every row

    // Scrolls so the newest row is in view (ScrollPosition = LastIndex).
    // A tape that shows its newest row keeps showing it through every
    // change of its size, its rows' height or its rows, until the user
    // scrolls away from it.
    void scrollToNewest();
    bool followsNewest() const { return mFollowNewest; }

    // Selects one row (-1: none).
    void setSelectedRow(int row);
    bool isRowSelected(int row) const { return row >= 0 && row == mSelected; }

    // Where a row lies in the viewport (it may be outside it).
    QRect rowRect(int row) const;
    int rowAt(int y) const;   // -1 below the last row
    int rowHeight() const { return mRowHeight; }

    // The text size rows start from before shrinking, in px; 0 (the
    // default) means the system's default size, painted at 12 px.
    int TextSize() const;
    void setTextSize(int px);

    // The tape's font: "Consolas" or "Menlo" when installed, else the
    // system's fixed-width font.  Applied by the constructor.
    static QFont tapeFont();

    TapeModel* tapeModel() const { return mModel; }
    TapeRowDelegate* rowDelegate() const { return mDelegate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRowHeight();
    void updateScrollRange();
    // The pixels between the tape's top and the viewport's.
    qint64 offset() const;
    // Moves the pixels already painted to where the offset now puts them.
    void followOffset();

    TapeModel* mModel = nullptr;
    TapeRowDelegate* mDelegate = nullptr;
    int mRowHeight = 16;
    int mSelected = -1;
    bool mFollowNewest = true;
    qint64 mMaxOffset = 0;     // the offset that shows the newest row
    qint64 mScale = 1;         // pixels a step of the scroll bar
    qint64 mShownOffset = 0;   // the offset the viewport's pixels are painted at
};
