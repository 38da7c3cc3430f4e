#pragma once

// The calendar pop-up of a date field: the month and year with buttons for
// the month before and after, the weekday headings, six weeks of days and
// today's date.  It keeps no date of its own: it shows and changes the
// DateValue of the field that opened it (ParentControl), and the field
// refills it after every change.
//
// The field keeps the keyboard while the pop-up is open, so the pop-up is a
// frameless tool window that never takes the focus.  A day or the Today
// line ends it at once; a click anywhere outside it (or its field's window
// moving or hiding, or the program losing the activation) hides it at
// once and closes it shortly after.  Every opening makes a new window.

#include "platform/Clock.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

class CalendarGrid;
class Date;
class CalendarOval;
class DatePicker;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;

class CalendarWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 156;
    // How long a pop-up that lost the activation stays before it closes.
    static constexpr int kCloseDelayMs = 100;

    // Made by the field's OpenCalendar only, as a window of the field's
    // window.
    explicit CalendarWindow(QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // The field that opened the pop-up.
    QPointer<DatePicker> ParentControl;
    // The grid cell under the pointer, -1 when none.
    int mRow = -1;
    int mCol = -1;

    CalendarGrid* CList = nullptr;
    QWidget* Label1 = nullptr;   // the weekday headings
    QFrame* Line1 = nullptr;
    QLabel* Today = nullptr;
    CalendarOval* Oval1 = nullptr;
    QFrame* Separator1 = nullptr;
    QPushButton* MonthPlus = nullptr;
    QPushButton* MonthMinus = nullptr;
    QLabel* Label_Date = nullptr;

    // Ends the pop-up at once, without touching the field.
    void closeNow();
    // The pop-up lost the activation: hidden now, closed kCloseDelayMs later.
    void Event_Deactivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    static constexpr QRgb kMarkGrey = 0xBFBFBF;     // hover, chosen day, today's oval
    static constexpr QRgb kRingRed = 0xFF0000;      // the ring round today
    static constexpr QRgb kOtherMonth = 0xC0C0C0;   // days of the neighbouring months

    void CreateControls();
    void Event_Open();

    void CList_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    void CList_CellTextPaint(QPainter& g, int row, int column);
    void CList_CellClick(int row, int column);
    void CList_MouseMove(int x, int y);
    void CList_MouseExit();
    void Today_MouseDown();
    void Timer1_Action();
    void MonthPlus_Action();
    void MonthMinus_Action();
    void stepMonth(void (*step)(Date&));
    void Label_Date_MouseDown(bool contextual);

    // A day or today was picked: the field forgets the pop-up, which closes.
    void closeFromInside();

    ClockTimer Timer1;
    QPoint mFieldAt;   // where the field was when the pop-up opened
    bool mMenuShowing = false;
    bool mClosed = false;
};
