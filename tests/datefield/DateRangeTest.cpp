// The years a date field holds, 1601 to 9999, at both ends and for every
// way of changing the date: the arrows on each part, the shortcuts, typed
// digits, the calendar's month steps, year menu and days, and code.

#include "DatePickerFixture.h"

#include "datefield/CalendarGrid.h"
#include "platform/Clock.h"
#include "ScriptedDialogService.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Helpers for the table test below. Each one opens the field's calendar by pressing Return and
// then drives one calendar control. They depend on the fixture's field, dialogs and key helpers.
class DateRange : public DatePickerFixture {
protected:
    // Returns field->Calendar() after Return. Callers assert it is not null, and an ASSERT in a
    // void helper returns only from that helper.
    CalendarWindow* openCalendar()
    {
        key(Qt::Key_Return);
        return field->Calendar();
    }
    // Clicks the centre of the cell at row and column of the calendar's list and leaves the
    // calendar open. The table uses (0, 0) and (5, 6), the first and last cells, for days just
    // outside the range.
    void clickCell(int row, int column)
    {
        CalendarWindow* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr);
        QTest::mouseClick(calendar->CList, Qt::LeftButton, {}, calendar->CList->cellRect(row, column).center());
    }
    // Queues the year as the scripted menu answer before the right-click on the heading, so the
    // menu finds its answer when it is shown. The helper closes the calendar so the next row
    // starts with none open.
    void chooseYear(const QString& year)
    {
        CalendarWindow* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr);
        dialogs->menuAnswers.push_back({year});
        QTest::mouseClick(calendar->Label_Date, Qt::RightButton);
        field->CloseCalendar();
    }
    // Clicks the next-month or previous-month button once, then closes the calendar.
    void pressMonthButton(bool forward)
    {
        CalendarWindow* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr);
        QTest::mouseClick(forward ? calendar->MonthPlus : calendar->MonthMinus, Qt::LeftButton);
        field->CloseCalendar();
    }
};

// The value is passed to setSelectedField as the index of the part that arrows and typed digits
// act on. The indices follow the shown order: month, day, year.
enum Part { Month = 0, Day = 1, Year = 2 };

}   // namespace

// Each row sets a date at or next to 1601 or 9999, selects a part, runs one action and checks the
// resulting date. Rows whose action would leave the range expect the start date back. Rows that
// stay inside it expect the moved date, and code assignments expect the nearest day the field
// holds.
TEST_F(DateRange, NoWayOfChangingTheDateLeavesTheYearsTypingAccepts)
{
    using Action = std::function<void()>;
    // Each factory returns a deferred action, so one Action column can hold keys, calendar clicks
    // and code. The inner lambdas copy the row's values and this.
    auto keys = [this](const char* script) { return [this, script] { type(QString::fromLatin1(script)); }; };
    auto assign = [this](Date d) { return [this, d] { field->setDateValue(d); }; };
    auto monthButton = [this](bool forward) { return [this, forward] { pressMonthButton(forward); }; };
    auto yearMenu = [this](const char* year) { return [this, year] { chooseYear(QString::fromLatin1(year)); }; };
    auto gridCell = [this](int row, int column) { return [this, row, column] { clickCell(row, column); }; };
    const struct {
        const char* way;
        Date start;
        Part part;
        Action act;
        Date expected;
        int clockYear = 0;   // the clock's year for "t"; 0 leaves it
    } rows[] = {
        // Arrows on each part.
        {"year down", Date(1601, 3, 15), Year, keys("\x1F"), Date(1601, 3, 15)},
        {"year up", Date(9999, 3, 15), Year, keys("\x1E"), Date(9999, 3, 15)},
        {"month down", Date(1601, 1, 15), Month, keys("\x1F"), Date(1601, 1, 15)},
        {"month up", Date(9999, 12, 15), Month, keys("\x1E"), Date(9999, 12, 15)},
        {"day down", Date(1601, 1, 1), Day, keys("\x1F"), Date(1601, 1, 1)},
        {"day up", Date(9999, 12, 31), Day, keys("\x1E"), Date(9999, 12, 31)},
        {"day down to the first day", Date(1601, 1, 2), Day, keys("\x1F"), Date(1601, 1, 1)},
        {"day up to the last day", Date(9999, 12, 30), Day, keys("\x1E"), Date(9999, 12, 31)},
        {"year down twice from 1602", Date(1602, 5, 5), Year, keys("\x1F\x1F"), Date(1601, 5, 5)},
        // Typed digits: two digits keep the century, and 1600 is below it.
        {"typed 00 in the 1600s", Date(1650, 6, 1), Year, keys("00"), Date(1650, 6, 1)},
        {"typed 1600", Date(2021, 6, 1), Year, keys("1600"), Date(2016, 6, 1)},
        // The fourteen shortcuts.
        {"+", Date(9999, 12, 31), Day, keys("+"), Date(9999, 12, 31)},
        {"=", Date(9999, 12, 31), Day, keys("="), Date(9999, 12, 31)},
        {"-", Date(1601, 1, 1), Day, keys("-"), Date(1601, 1, 1)},
        {"[", Date(1601, 1, 3), Day, keys("["), Date(1601, 1, 3)},
        {"]", Date(9999, 12, 26), Day, keys("]"), Date(9999, 12, 26)},
        {";", Date(1601, 1, 15), Day, keys(";"), Date(1601, 1, 15)},
        {"'", Date(9999, 12, 15), Day, keys("'"), Date(9999, 12, 15)},
        {"w on a Monday", Date(1601, 1, 1), Day, keys("w"), Date(1601, 1, 1)},
        {"k on a Friday", Date(9999, 12, 31), Day, keys("k"), Date(9999, 12, 31)},
        {"m", Date(1601, 1, 15), Day, keys("m"), Date(1601, 1, 1)},
        {"h", Date(9999, 12, 15), Day, keys("h"), Date(9999, 12, 31)},
        {"y", Date(1601, 3, 15), Day, keys("y"), Date(1601, 1, 1)},
        {"r", Date(9999, 3, 15), Day, keys("r"), Date(9999, 12, 31)},
        {"t with the clock in 1600", Date(1601, 3, 15), Day, keys("t"), Date(1601, 3, 15), 1600},
        {"t with the clock in 10000", Date(9999, 3, 15), Day, keys("t"), Date(9999, 3, 15), 10000},
        // The calendar.
        {"previous month", Date(1601, 1, 15), Day, monthButton(false), Date(1601, 1, 15)},
        {"next month", Date(9999, 12, 15), Day, monthButton(true), Date(9999, 12, 15)},
        {"year menu, 1592", Date(1601, 3, 15), Day, yearMenu("1592"), Date(1601, 3, 15)},
        {"year menu, 10009", Date(9999, 3, 15), Day, yearMenu("10009"), Date(9999, 3, 15)},
        {"year menu, 1601", Date(1605, 3, 15), Day, yearMenu("1601"), Date(1601, 3, 15)},
        {"31 December 1600 in the grid", Date(1601, 1, 15), Day, gridCell(0, 0), Date(1601, 1, 15)},
        {"1 January 10000 in the grid", Date(9999, 12, 15), Day, gridCell(5, 6), Date(9999, 12, 15)},
        // Code: the nearest day the field holds.
        {"code, 31 December 1600", Date(2021, 1, 1), Day, assign(Date(1600, 12, 31)), Date(1601, 1, 1)},
        {"code, year 0", Date(2021, 1, 1), Day, assign(Date(0, 6, 1)), Date(1601, 1, 1)},
        {"code, year -1", Date(2021, 1, 1), Day, assign(Date(-1, 2, 1)), Date(1601, 1, 1)},
        {"code, 1 January 10000", Date(2021, 1, 1), Day, assign(Date(10000, 1, 1)), Date(9999, 12, 31)},
    };
    // The shortcut rows depend on setShortCuts(true) being set once for the whole table.
    showHost();
    field->setShortCuts(true);
    // Saves the fixture clock's time so it can be put back after a row that moves it.
    const QDateTime clockTime = clock->wallClock;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.way);
        clock->advanceMs(2500);   // digits typed for the row before are done
        field->setDateValue(r.start);
        // The part is selected after the date is set, and settle() runs pending events before the
        // action fires.
        field->setSelectedField(r.part);
        settle();
        // Only the two "t" rows set clockYear, to 1600 and 10000, one year outside each end.
        if (r.clockYear)
            clock->wallClock = QDateTime(QDate(r.clockYear, 6, 1), QTime(10, 0));
        r.act();
        // Restored before the check so that later rows read the saved time, whatever this row's
        // outcome.
        clock->wallClock = clockTime;
        EXPECT_EQ(field->DateValue(), r.expected);
        // clickCell leaves the calendar open, so each row closes it and gives focus back to the
        // field so that the next row's keys reach the field.
        field->CloseCalendar();
        field->setFocus();
    }
}

// Normally the year menu starts nine years before the date; MonthGrid gives 2012 for 2021. At 1601
// it starts at 1601 rather than 1592. At 9999 it starts at 9990 and so stops before 10000.
TEST_F(DateRange, TheYearMenuOffersOnlyYearsTheFieldHolds)
{
    showHost();
    for (const auto& [start, first] :
         {std::pair{Date(1601, 3, 15), QStringLiteral("1601")}, std::pair{Date(9999, 3, 15), QStringLiteral("9990")}}) {
        field->setDateValue(start);
        CalendarWindow* calendar = openCalendar();
        ASSERT_NE(calendar, nullptr);
        // No answer is queued, so the menu is dismissed. The check reads the last entry recorded
        // in menusShown.
        QTest::mouseClick(calendar->Label_Date, Qt::RightButton);   // dismissed
        EXPECT_EQ(dialogs->menusShown.last(), first);
        field->CloseCalendar();
        field->setFocus();
    }
}
