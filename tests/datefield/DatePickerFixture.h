#pragma once

// A date field on a plain window, with a manual clock at 30 September 2021,
// 10:00 and a scripted dialog service.

#include "datefield/CalendarWindow.h"
#include "datefield/DatePicker.h"

#include "DatePrint.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

class ManualClock;
class ScriptedDialogService;

class DatePickerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window, makes it active and gives the field the focus.
    void showHost();
    // Types text into the field ("\x1E" is the up arrow, see DateEntry.h).
    void type(const QString& keys);
    void key(Qt::Key k);
    // Lets the selection timer run.
    void settle();
    // Presses and releases the mouse at a point of the field.
    void clickField(const QPoint& at);
    // The calendar windows that have not been destroyed.
    QList<CalendarWindow*> liveCalendars();
    // The grid's row as text, "29 30 31 1 2 3 4".
    static QString gridRow(CalendarWindow* calendar, int row);
    // The window and its open calendar as one picture, saved under `name`.
    void screenshot(const QString& name);

    ManualClock* clock = nullptr;
    ScriptedDialogService* dialogs = nullptr;
    QPointer<QWidget> host;
    QPointer<DatePicker> field;
    QWidget* other = nullptr;   // a second control to take the focus
};
