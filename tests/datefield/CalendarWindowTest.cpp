// The calendar pop-up of a field on a plain window: the month grid, picking
// a day or today, months and years, closing, and one pop-up per field.

#include "DatePickerFixture.h"

#include "FakeMainWindow.h"
#include "datefield/CalendarGrid.h"
#include "datefield/MonthGrid.h"
#include "platform/Clock.h"
#include "ScriptedDialogService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

// Drives a date field's calendar pop-up through the picker fixture. open() shows the host, sets
// the date and presses Return, then returns whatever pop-up the field reports, which is null when
// the opening is vetoed. The helpers send a bare mouse move for hover tracking and click a grid
// cell at its centre, so the tests act through real events. Results are read from the field's
// text, the pop-up's labels and the list of live calendars. A fake clock drives the delayed close,
// a scripted dialog service answers the month and year menus, and a fake main window sets
// floating.
class Calendar : public DatePickerFixture {
protected:
    CalendarWindow* open(const Date& date)
    {
        showHost();
        field->setDateValue(date);
        key(Qt::Key_Return);
        return field->Calendar();
    }

    static void moveOver(QWidget* w, const QPoint& at)
    {
        // The move is sent with no buttons held, straight to the grid, so hover tracking runs
        // without a click or a real cursor.
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    void clickCell(CalendarWindow* calendar, int row, int column)
    {
        QTest::mouseClick(calendar->CList, Qt::LeftButton, {}, calendar->CList->cellRect(row, column).center());
    }
};

}   // namespace

TEST_F(Calendar, TheGridStartsOnTheSundayBeforeTheFirst)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(field->CalendarVisible());
    EXPECT_EQ(calendar->size(), QSize(182, 156));
    EXPECT_EQ(calendar->Label_Date->text(), QStringLiteral("September 2021"));
    // 1 September 2021 is a Wednesday, so the first row starts with August 29 to 31, and the sixth
    // row ends on 9 October.
    EXPECT_EQ(gridRow(calendar, 0), QStringLiteral("29 30 31 1 2 3 4"));
    EXPECT_EQ(gridRow(calendar, 5), QStringLiteral("3 4 5 6 7 8 9"));
    EXPECT_TRUE(calendar->Today->text().startsWith(QStringLiteral("            Today: ")));
    screenshot(QStringLiteral("datefield_calendar_open"));

    field->setDateValue(Date(2015, 2, 14));
    EXPECT_EQ(calendar->Label_Date->text(), QStringLiteral("Febuary 2015"));
    EXPECT_EQ(gridRow(calendar, 0), QStringLiteral("25 26 27 28 29 30 31"));
    // 1 February 2015 is itself a Sunday, yet the grid still starts on the Sunday before it, so
    // the whole first row is January; cell dates also carry a time of day, which the comparison
    // must match.
    EXPECT_EQ(calendar->CList->cellDate(0, 0), Date(2015, 1, 25, 10 * 3600));
}

TEST_F(Calendar, ADayClickSetsTheDateAndClosesThePopup)
{
    bool closeRaised = false;
    field->CalendarClose = [&] { closeRaised = true; };
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    clickCell(calendar, 0, 5);   // 3 September
    EXPECT_EQ(field->Text(), QStringLiteral("9/3/21"));
    EXPECT_EQ(field->Calendar(), nullptr);
    // Picking a day closes the pop-up without raising CalendarClose.
    EXPECT_FALSE(closeRaised);
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, ADayClickClosesEvenWhenTheOwnerRefusesTheDate)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    // DateChange returning true refuses the new date, so the text stays on 30 September, yet the
    // pop-up still closes.
    field->DateChange = [](Date&) { return true; };
    clickCell(calendar, 5, 6);
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, TheTodayLineSetsTodayAndCloses)
{
    CalendarWindow* calendar = open(Date(2019, 3, 12));
    QTest::mouseClick(calendar->Today, Qt::LeftButton, {}, QPoint(60, 10));
    // The fixture's clock puts today on 30 September 2021, whatever date was open.
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, AVetoedOpeningOpensNothing)
{
    bool closeRaised = false;
    // CalendarOpen returning true vetoes the opening, both through Return and through
    // setCalendarVisible(true), and a vetoed opening raises no close.
    field->CalendarOpen = [] { return true; };
    field->CalendarClose = [&] { closeRaised = true; };
    EXPECT_EQ(open(Date(2021, 9, 30)), nullptr);
    field->setCalendarVisible(true);
    EXPECT_FALSE(field->CalendarVisible());
    EXPECT_TRUE(liveCalendars().isEmpty());
    EXPECT_FALSE(closeRaised);
}

TEST_F(Calendar, TwoOpeningsLeaveOneLivePopupThatFollowsTheDate)
{
    CalendarWindow* first = open(Date(2021, 9, 30));
    // Opening again while a pop-up is open replaces it with a new window rather than reusing the
    // old one.
    field->OpenCalendar();
    CalendarWindow* second = field->Calendar();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(liveCalendars(), QList<CalendarWindow*>({second}));
    clock->advanceMs(500);   // nothing of the first one is left to clear the second
    EXPECT_EQ(field->Calendar(), second);
    type(QStringLiteral("\x1E"));
    EXPECT_EQ(second->Label_Date->text(), QStringLiteral("October 2021"));
    EXPECT_TRUE(field->CalendarVisible());
}

TEST_F(Calendar, AClickElsewhereHidesItAtOnceAndClosesItShortlyAfter)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(field->CalendarVisible());
    EXPECT_EQ(field->Calendar(), calendar);
    // The close is delayed by 100 ms: at 99 ms the hidden pop-up still belongs to the field, and
    // at 100 ms it is gone.
    clock->advanceMs(99);
    EXPECT_EQ(field->Calendar(), calendar);
    clock->advanceMs(1);
    EXPECT_EQ(field->Calendar(), nullptr);
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, ItAlsoGoesWhenItsFieldsWindowMovesOrHides)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    host->move(host->pos() + QPoint(40, 0));
    // Processing events delivers the move, which hides the pop-up at once; it then closes after
    // the same 100 ms delay.
    QCoreApplication::processEvents();
    EXPECT_FALSE(calendar->isVisible());
    clock->advanceMs(100);
    EXPECT_TRUE(liveCalendars().isEmpty());

    key(Qt::Key_Return);
    calendar = field->Calendar();
    host->hide();
    EXPECT_FALSE(calendar->isVisible());
    clock->advanceMs(100);
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, TheFieldKeepsTheKeyboardAndTheGridFollowsTypedDigits)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    EXPECT_TRUE(field->hasFocus());
    // The pop-up does not take activation, so typed digits still reach the field and the open grid
    // follows them.
    EXPECT_EQ(QApplication::activeWindow(), host.data());
    type(QStringLiteral("12"));
    EXPECT_EQ(calendar->Label_Date->text(), QStringLiteral("December 2021"));
    EXPECT_EQ(field->Calendar(), calendar);
}

TEST_F(Calendar, ClickingTheButtonEndOfTheFieldOpensIt)
{
    showHost();
    clickField(QPoint(field->width() - 5, 11));
    EXPECT_TRUE(field->CalendarVisible());
    field->CloseCalendar();
    // MouseDown returning true stops the click, so the second click opens nothing.
    field->MouseDown = [](int, int) { return true; };
    clickField(QPoint(field->width() - 5, 11));
    EXPECT_EQ(field->Calendar(), nullptr);
}

TEST_F(Calendar, MonthButtonsAndMenusChangeTheDateAndKeepItOpen)
{
    CalendarWindow* calendar = open(Date(2023, 1, 31));
    QTest::mouseClick(calendar->MonthPlus, Qt::LeftButton);
    // Adding a month to 31 January clamps the day to 28 February, yet stepping back gives 31
    // January again, not 28 January.
    EXPECT_EQ(field->Text(), QStringLiteral("2/28/23"));
    QTest::mouseClick(calendar->MonthMinus, Qt::LeftButton);
    EXPECT_EQ(field->Text(), QStringLiteral("1/31/23"));

    dialogs->menuAnswers.push_back({QStringLiteral("Febuary")});
    QTest::mouseClick(calendar->Label_Date, Qt::LeftButton);
    // The scripted answer picks February, so 31 January becomes 28 February, clamped as with the
    // month button.
    EXPECT_EQ(field->Text(), QStringLiteral("2/28/23"));
    EXPECT_EQ(dialogs->menusShown.last(), QStringLiteral("January"));

    field->setDateValue(Date(2024, 2, 29));
    dialogs->menuAnswers.push_back({QStringLiteral("2025")});
    QTest::mouseClick(calendar->Label_Date, Qt::RightButton);
    // A right click shows the year menu; choosing 2025 from 29 February 2024 rolls over to 1 March
    // 2025 instead of clamping to the 28th.
    EXPECT_EQ(field->Text(), QStringLiteral("3/1/25"));
    EXPECT_EQ(dialogs->menusShown.last(), QStringLiteral("2015"));

    QTest::mouseClick(calendar->Label_Date, Qt::LeftButton);   // dismissed
    EXPECT_EQ(field->Text(), QStringLiteral("3/1/25"));
    EXPECT_EQ(calendar->Label_Date->text(), QStringLiteral("March 2025"));
    EXPECT_EQ(field->Calendar(), calendar);
    EXPECT_TRUE(field->CalendarVisible());
}

TEST_F(Calendar, HoverMarksTheCellUnderThePointer)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    // -1 in the row and column means no cell is hovered.
    EXPECT_EQ(calendar->mRow, -1);
    moveOver(calendar->CList, calendar->CList->cellRect(2, 3).center());
    EXPECT_EQ(calendar->mRow, 2);
    EXPECT_EQ(calendar->mCol, 3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(calendar->CList, &leave);
    EXPECT_EQ(calendar->mRow, -1);
    EXPECT_EQ(calendar->mCol, -1);
}

TEST_F(Calendar, FloatsWhenTheMainWindowFloats)
{
    CalendarWindow* plain = open(Date(2021, 9, 30));
    EXPECT_FALSE(plain->windowFlags() & Qt::WindowStaysOnTopHint);
    FakeMainWindow main;
    main.floating = true;
    // Registers the floating main window so the next opening sees it; it is cleared at the end so
    // later tests do not see it.
    MainWindowLink::setExisting(&main);
    field->OpenCalendar();
    EXPECT_TRUE(field->Calendar()->windowFlags() & Qt::WindowStaysOnTopHint);
    MainWindowLink::clearExisting(&main);
}

TEST_F(Calendar, OpensBelowTheFieldOrAboveItNearTheBottomOfItsScreen)
{
    CalendarWindow* calendar = open(Date(2021, 9, 30));
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QRect available = field->screen()->availableGeometry();
    // Below the field, the pop-up sits 10 pixels right of the field's left edge and 2 pixels below
    // its bottom.
    EXPECT_EQ(calendar->pos(), fieldOnScreen.bottomLeft() + QPoint(10, 2));
    EXPECT_EQ(calendar->pos(), MonthGrid::popupPosition(fieldOnScreen, calendar->size(), available));

    field->CloseCalendar();
    // With the field only 80 pixels above the bottom of the available area, the 156-high pop-up
    // has no room below, so it opens above with its bottom 2 pixels over the field.
    host->move(host->x(), available.bottom() - 80);
    field->OpenCalendar();
    const QRect low(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_EQ(field->Calendar()->geometry().bottom(), low.top() - 2);
}

TEST_F(Calendar, APopupDoesNotOutliveItsField)
{
    open(Date(2021, 9, 30));
    field->CloseCalendar();
    EXPECT_TRUE(liveCalendars().isEmpty());
    key(Qt::Key_Return);
    // Deleting the field while its pop-up is open must destroy the pop-up as well.
    delete field.data();
    EXPECT_TRUE(liveCalendars().isEmpty());
}

TEST_F(Calendar, ClosingWithNothingOpenStillTellsTheOwner)
{
    int closes = 0;
    field->CalendarClose = [&] { ++closes; };
    // Hiding with no pop-up open still raises CalendarClose exactly once.
    field->setCalendarVisible(false);
    EXPECT_EQ(closes, 1);
}

// The picture a user sees: the field in its long format, and the calendar
// at its size with the chosen day's grey oval, today's red ring and the grey
// mark under the pointer, each in its own cell only.
TEST_F(Calendar, ThePictureShowsTheChosenDayTodayAndTheHoverMark)
{
    field->setFormat(QStringLiteral("mmmm d, yyyy"));
    CalendarWindow* calendar = open(Date(2021, 9, 15));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(field->Text(), QStringLiteral("September 15, 2021"));
    screenshot(QStringLiteral("datefield_calendar_chosen"));

    auto cellOf = [&](const Date& d) {
        // Compares only year, month and day, because cell dates carry a time of day.
        for (int r = 0; r < MonthGrid::kRows; ++r)
            for (int c = 0; c < MonthGrid::kColumns; ++c)
                if (const Date cell = calendar->CList->cellDate(r, c);
                    cell.year() == d.year() && cell.month() == d.month() && cell.day() == d.day())
                    return QPoint(c, r);
        ADD_FAILURE() << "no cell holds the day";
        return QPoint(0, 0);
    };
    // How many pixels of the picture inside the cell are of a colour.
    auto count = [&](const QImage& picture, QPoint cell, const std::function<bool(QColor)>& of) {
        const QRect r =
            calendar->CList->cellRect(cell.y(), cell.x()).translated(calendar->CList->mapTo(calendar, QPoint(0, 0)));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += of(picture.pixelColor(x, y));
        return n;
    };
    const QPoint chosen = cellOf(Date(2021, 9, 15));
    const QPoint today = cellOf(Date(2021, 9, 30));
    const QPoint plain = cellOf(Date(2021, 9, 16));
    auto grey = [](QColor c) { return c.rgb() == qRgb(0xBF, 0xBF, 0xBF); };
    // The ring is drawn smooth: red, blended with what lies under it.
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 140 && c.blue() < 140; };

    const QImage picture = calendar->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(182, 156));
    // More than 100 grey pixels in the chosen cell shows the oval; no red there shows the ring
    // stays on today's cell.
    EXPECT_GT(count(picture, chosen, grey), 100) << "the chosen day's oval";
    EXPECT_EQ(count(picture, chosen, red), 0);
    EXPECT_GT(count(picture, today, red), 20) << "today's ring";
    // Before any hover, a plain day shows neither grey nor red.
    EXPECT_EQ(count(picture, plain, grey) + count(picture, plain, red), 0);

    moveOver(calendar->CList, calendar->CList->cellRect(plain.y(), plain.x()).center());
    const QImage hovered = calendar->grab().toImage();
    // The hover mark uses the same grey as the chosen day's oval, so the same count applies.
    EXPECT_GT(count(hovered, plain, grey), 100) << "the mark under the pointer";
    screenshot(QStringLiteral("datefield_calendar_hover"));
}
