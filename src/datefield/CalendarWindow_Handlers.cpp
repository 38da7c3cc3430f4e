// The calendar pop-up's handlers: painting the marks, picking a day or
// today, stepping months, and the month and year menus.

#include "datefield/CalendarWindow.h"

#include "datefield/CalendarGrid.h"
#include "datefield/Common.h"
#include "datefield/DateFormat.h"
#include "datefield/DatePicker.h"
#include "datefield/MonthGrid.h"
#include "platform/DialogService.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>

// ---- The grid ----

// Behind a day: the hover mark, the chosen day's oval, today's ringed oval.
void CalendarWindow::CList_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column)
{
    const Date d = CList->cellDate(row, column);
    const Date today = Date::now();
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(kMarkGrey));
    if (row == mRow && column == mCol)
        g.drawRoundedRect(QRectF(1, 1, cell.width() - 2, cell.height() - 1), 1, 1);
    const QRectF oval(2, 1, cell.width() - 4, cell.height() - 1);
    if (ParentControl) {
        const Date value = ParentControl->DateValue();
        if (d.month() == value.month() && d.day() == value.day())
            g.drawEllipse(oval);
    }
    if (d.month() == today.month() && d.day() == today.day()) {
        g.drawEllipse(oval);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(kRingRed), 1));
        g.drawEllipse(oval.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// The days of the neighbouring months in light grey.
void CalendarWindow::CList_CellTextPaint(QPainter& g, int row, int column)
{
    if (ParentControl && CList->cellDate(row, column).month() != ParentControl->DateValue().month())
        g.setPen(QColor(kOtherMonth));
}

void CalendarWindow::CList_CellClick(int row, int column)
{
    // The grid's first or last week may reach past the years the field holds.
    const Date d = CList->cellDate(row, column);
    if (ParentControl && Common::inRange(d))
        ParentControl->setDateValue(d);
    closeFromInside();
}

void CalendarWindow::CList_MouseMove(int x, int y)
{
    const int oldRow = mRow;
    const int oldCol = mCol;
    mCol = CList->columnAt(x);
    mRow = CList->rowAt(y);
    CList->updateCell(oldRow, oldCol);
    CList->updateCell(mRow, mCol);
}

void CalendarWindow::CList_MouseExit()
{
    CList->updateCell(mRow, mCol);
    mRow = -1;
    mCol = -1;
}

// ---- Today, the month buttons ----

void CalendarWindow::Today_MouseDown()
{
    if (ParentControl)
        ParentControl->setDateValue(Date::now());
    closeFromInside();
}

void CalendarWindow::MonthPlus_Action() { stepMonth(Common::MonthAdd); }
void CalendarWindow::MonthMinus_Action() { stepMonth(Common::MonthMinus); }

void CalendarWindow::stepMonth(void (*step)(Date&))
{
    if (!ParentControl)
        return;
    Date d = ParentControl->DateValue();
    step(d);
    if (Common::inRange(d))
        ParentControl->setDateValue(d);
}

// ---- The month and year menus ----

// A click on the month and year shows the twelve months; a right click the
// twenty years around the year shown.  Both keep the pop-up open.
void CalendarWindow::Label_Date_MouseDown(bool contextual)
{
    if (!ParentControl)
        return;
    const Date value = ParentControl->DateValue();
    QMenu menu;
    if (contextual) {
        for (int year : MonthGrid::yearChoices(value))
            menu.addAction(QString::number(year))->setData(year);
    } else {
        for (int month = 1; month <= 12; ++month)
            menu.addAction(DateFormat::monthName(month))->setData(month);
    }
    const QPoint at = mapToGlobal(QPoint(Label_Date->x(), Label_Date->y() + Label_Date->height()));
    const QPointer<CalendarWindow> self(this);
    mMenuShowing = true;
    QAction* chosen = DialogService::instance().popupMenu(menu, at);
    if (!self)
        return;
    mMenuShowing = false;
    if (!chosen || !ParentControl)
        return;
    Date d = ParentControl->DateValue();
    const int n = chosen->data().toInt();
    if (contextual)
        d.setYear(n);
    else
        d = Common::withMonth(d, n);
    if (Common::inRange(d))
        ParentControl->setDateValue(d);
}
