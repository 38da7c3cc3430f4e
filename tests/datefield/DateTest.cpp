// The date type and the month arithmetic shared by the field and its
// calendar.

#include "datefield/Common.h"
#include "datefield/Date.h"

#include "DatePrint.h"

#include <gtest/gtest.h>

#include <QDateTime>

// setDay, setMonth and setYear take values outside the usual range and carry the excess into the
// neighbouring part. Day 0 is the last day of the month before, month 13 is January of the next
// year, and month 0 is December of the year before. For example, day -4 of March 2021 is four days
// before day 0 (28 February), which is 24 February.
TEST(Date, DayMonthAndYearCarryIntoTheirNeighbours)
{
    struct Row {
        Date start;
        char part;   // 'd', 'm' or 'y'
        int value;
        Date expected;
    } rows[] = {
        {Date(2021, 3, 15), 'd', 0, Date(2021, 2, 28)},
        {Date(2024, 3, 15), 'd', 0, Date(2024, 2, 29)},
        {Date(2021, 1, 15), 'd', 32, Date(2021, 2, 1)},
        {Date(2021, 3, 1), 'd', -4, Date(2021, 2, 24)},
        {Date(2022, 1, 1), 'd', 0, Date(2021, 12, 31)},
        {Date(2021, 12, 31), 'd', 32, Date(2022, 1, 1)},
        {Date(2021, 5, 10), 'm', 13, Date(2022, 1, 10)},
        {Date(2021, 5, 10), 'm', 0, Date(2020, 12, 10)},
        {Date(2021, 5, 10), 'm', -12, Date(2019, 12, 10)},
        // A day the new month or year lacks counts on from its first day.
        {Date(2023, 1, 31), 'm', 2, Date(2023, 3, 3)},
        {Date(2024, 1, 31), 'm', 2, Date(2024, 3, 2)},
        {Date(2024, 2, 29), 'y', 2025, Date(2025, 3, 1)},
        {Date(2024, 2, 29), 'y', 2028, Date(2028, 2, 29)},
    };
    // Each row applies a single setter to a copy of its start date.
    for (const Row& r : rows) {
        Date d = r.start;
        if (r.part == 'd')
            d.setDay(r.value);
        else if (r.part == 'm')
            d.setMonth(r.value);
        else
            d.setYear(r.value);
        // Streaming the part letter and value names the failing row.
        EXPECT_EQ(d, r.expected) << r.part << " = " << r.value;
    }
}

TEST(Date, KeepsItsTimeOfDayThroughEveryChange)
{
    Date d(2021, 9, 30, 10 * 3600 + 5);
    d.setMonth(14);
    d.setDay(40);
    d.setYear(1999);
    EXPECT_EQ(d, Date(1999, 4, 9, 10 * 3600 + 5));   // 30 Feb 2022 is 2 March, day 40 of March 9 April
    // A default Date filled from totalSeconds() compares equal to the original, so totalSeconds()
    // carries the time of day as well as the date.
    Date copy;
    copy.setTotalSeconds(d.totalSeconds());
    EXPECT_EQ(copy, d);
}

// dayOfWeek() counts from 1 for Sunday to 7 for Saturday. 1 January 1601, the lowest date the
// field holds, is a Monday, as is 1 January 1900.
TEST(Date, WeekdaysRunFromSundayOne)
{
    EXPECT_EQ(Date(2015, 2, 1).dayOfWeek(), 1);    // Sunday
    EXPECT_EQ(Date(2021, 9, 1).dayOfWeek(), 4);    // Wednesday
    EXPECT_EQ(Date(2021, 9, 30).dayOfWeek(), 5);   // Thursday
    EXPECT_EQ(Date(2020, 8, 1).dayOfWeek(), 7);    // Saturday
    EXPECT_EQ(Date(1900, 1, 1).dayOfWeek(), 2);    // Monday
    EXPECT_EQ(Date(1601, 1, 1).dayOfWeek(), 2);
}

// fromDateTime keeps the local time as seconds into the day: 23 * 3600 + 59 * 60 + 58 = 86398.
// toQDate() drops the time.
TEST(Date, ReadsTheLocalWallClock)
{
    const Date d = Date::fromDateTime(QDateTime(QDate(2021, 9, 30), QTime(23, 59, 58)));
    EXPECT_EQ(d, Date(2021, 9, 30, 23 * 3600 + 59 * 60 + 58));
    EXPECT_EQ(d.toQDate(), QDate(2021, 9, 30));
}

// The day count follows month and leap year. 2000 gives 29 for February because it is divisible by
// 400, while 1900 gives 28.
TEST(Common, DaysInMonth)
{
    struct Row {
        Date d;
        int days;
    } rows[] = {
        {Date(2023, 1, 1), 31},  {Date(2023, 1, 30), 31}, {Date(2023, 1, 31), 31},
        {Date(2023, 4, 10), 30}, {Date(2000, 2, 1), 29},  {Date(2024, 2, 29), 29},
        {Date(1900, 2, 1), 28},  {Date(2023, 2, 1), 28},  {Date(2023, 12, 31), 31},
    };
    for (const Row& r : rows) {
        // The copy shows that DaysInMonth leaves its argument unchanged.
        const Date before = r.d;
        EXPECT_EQ(Common::DaysInMonth(r.d), r.days) << testing::PrintToString(r.d);
        EXPECT_EQ(r.d, before);
    }
}

// MonthAdd and MonthMinus move one month and clamp a day the target lacks to its last day. A start
// on the last day of its month lands on the target's last day. So 28 February 2023 goes to 31
// March, but 28 February 2024 goes to 28 March, since it is not the end of a leap February.
TEST(Common, MonthStepsKeepTheEndOfAMonth)
{
    struct Row {
        Date start;
        Date added;
        Date taken;
    } rows[] = {
        {Date(2023, 1, 15), Date(2023, 2, 15), Date(2022, 12, 15)},
        {Date(2023, 1, 31), Date(2023, 2, 28), Date(2022, 12, 31)},
        {Date(2024, 1, 31), Date(2024, 2, 29), Date(2023, 12, 31)},
        {Date(2023, 1, 30), Date(2023, 2, 28), Date(2022, 12, 30)},
        {Date(2023, 2, 28), Date(2023, 3, 31), Date(2023, 1, 31)},
        {Date(2024, 2, 28), Date(2024, 3, 28), Date(2024, 1, 28)},
        {Date(2024, 2, 29), Date(2024, 3, 31), Date(2024, 1, 31)},
        {Date(2023, 4, 30), Date(2023, 5, 31), Date(2023, 3, 31)},
        {Date(2023, 3, 31), Date(2023, 4, 30), Date(2023, 2, 28)},
        {Date(2023, 3, 30), Date(2023, 4, 30), Date(2023, 2, 28)},
        {Date(2023, 12, 31), Date(2024, 1, 31), Date(2023, 11, 30)},
    };
    for (const Row& r : rows) {
        // The start is rebuilt with 3600 seconds so that the check also shows the time of day is
        // kept.
        Date up(r.start.year(), r.start.month(), r.start.day(), 3600);
        Date down = up;
        Common::MonthAdd(up);
        Common::MonthMinus(down);
        EXPECT_EQ(up, Date(r.added.year(), r.added.month(), r.added.day(), 3600)) << testing::PrintToString(r.start);
        EXPECT_EQ(down, Date(r.taken.year(), r.taken.month(), r.taken.day(), 3600)) << testing::PrintToString(r.start);
    }
}

// withMonth keeps the day where the target month has it and otherwise clamps it. A start on its
// month's last day lands on the target's last day. So 30 April to May gives 31 May, while 30
// January to April stays 30 April.
TEST(Common, ChoosingAMonthKeepsTheDayOrTheEndOfTheMonth)
{
    struct Row {
        Date start;
        int month;
        Date expected;
    } rows[] = {
        {Date(2023, 1, 31), 2, Date(2023, 2, 28)}, {Date(2024, 1, 31), 2, Date(2024, 2, 29)},
        {Date(2023, 4, 30), 5, Date(2023, 5, 31)}, {Date(2023, 1, 30), 4, Date(2023, 4, 30)},
        {Date(2023, 3, 15), 2, Date(2023, 2, 15)}, {Date(2024, 2, 28), 4, Date(2024, 4, 28)},
        {Date(2023, 2, 28), 3, Date(2023, 3, 31)}, {Date(2023, 4, 30), 4, Date(2023, 4, 30)},
        {Date(2023, 4, 12), 4, Date(2023, 4, 12)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Common::withMonth(r.start, r.month), r.expected)
            << testing::PrintToString(r.start) << " to " << r.month;
}
