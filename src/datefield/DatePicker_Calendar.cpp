// The date field's calendar pop-up: opening, closing and filling it.

#include "datefield/DatePicker.h"

#include "datefield/CalendarGrid.h"
#include "datefield/CalendarWindow.h"
#include "datefield/MonthGrid.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

CalendarWindow* DatePicker::Calendar() const { return mCalendar; }

bool DatePicker::CalendarVisible() const { return mCalendar && mCalendar->isVisible(); }

void DatePicker::setCalendarVisible(bool visible)
{
    if (visible)
        OpenCalendar();
    else
        CloseCalendar();
}

void DatePicker::OpenCalendar()
{
    endTyping();
    if (CalendarOpen && CalendarOpen())
        return;
    // One pop-up per field: an earlier one ends first, so that nothing of it
    // (its close timer) can reach the new one.
    if (CalendarWindow* earlier = mCalendar) {
        mCalendar = nullptr;
        earlier->closeNow();
    }
    auto* calendar = new CalendarWindow(window());
    mCalendar = calendar;
    calendar->ParentControl = this;

    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    QScreen* screen = QGuiApplication::screenAt(field.center());
    if (!screen)
        screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(field.topLeft(), QSize(1 << 16, 1 << 16));
    calendar->move(MonthGrid::popupPosition(field, calendar->size(), available));
    calendar->show();
    UpdateCalendar();
}

void DatePicker::CloseCalendar()
{
    if (CalendarClose)
        CalendarClose();
    if (CalendarWindow* calendar = mCalendar) {
        mCalendar = nullptr;
        calendar->closeNow();
    }
}

void DatePicker::releaseCalendar(CalendarWindow* calendar)
{
    if (mCalendar == calendar)
        mCalendar = nullptr;
}

// Writes the month of the date into the open calendar; a hidden one (on its
// way out) is left alone.
void DatePicker::UpdateCalendar()
{
    if (!CalendarVisible())
        return;
    const Date value = DateValue();
    const Date now = Date::now();
    mCalendar->Label_Date->setText(MonthGrid::heading(value));
    mCalendar->Today->setText(MonthGrid::todayLine(now));
    mCalendar->CList->setDays(MonthGrid::days(value, now.secondsOfDay()));
}
