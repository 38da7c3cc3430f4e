// What the calendar shows of a date and where it opens.

#include "datefield/MonthGrid.h"

#include "DatePrint.h"

#include <gtest/gtest.h>

namespace {

QString row(const std::array<Date, 42>& days, int r)
{
    QStringList out;
    for (int c = 0; c < 7; ++c)
        out << QString::number(days[std::size_t(r * 7 + c)].day());
    return out.join(u' ');
}

}   // namespace

TEST(MonthGrid, SixWeeksFromTheSundayBeforeTheFirst)
{
    struct Row {
        Date value;
        const char* first;
        const char* last;
    } rows[] = {
        {Date(2021, 9, 30), "29 30 31 1 2 3 4", "3 4 5 6 7 8 9"},
        {Date(2015, 2, 14), "25 26 27 28 29 30 31", "1 2 3 4 5 6 7"},   // the 1st is a Sunday
        {Date(2020, 8, 1), "26 27 28 29 30 31 1", "30 31 1 2 3 4 5"},
    };
    for (const Row& r : rows) {
        const auto days = MonthGrid::days(r.value, 0);
        EXPECT_EQ(row(days, 0), QString::fromLatin1(r.first));
        EXPECT_EQ(row(days, 5), QString::fromLatin1(r.last));
    }
}

TEST(MonthGrid, CellsAreConsecutiveDaysAtTheTimeOfTheFill)
{
    const auto days = MonthGrid::days(Date(2021, 9, 30, 5), 3600);
    EXPECT_EQ(days.front(), Date(2021, 8, 29, 3600));
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_EQ(days[i].totalSeconds() - days[i - 1].totalSeconds(), 86400);
}

TEST(MonthGrid, HeadingAndYearMenu)
{
    EXPECT_EQ(MonthGrid::heading(Date(2018, 9, 1)), QStringLiteral("September 2018"));
    EXPECT_EQ(MonthGrid::heading(Date(2015, 2, 1)), QStringLiteral("Febuary 2015"));
    const QList<int> years = MonthGrid::yearChoices(Date(2021, 6, 1));
    ASSERT_EQ(years.size(), 20);
    EXPECT_EQ(years.first(), 2012);
    EXPECT_EQ(years.at(9), 2021);
    EXPECT_EQ(years.last(), 2031);
}

TEST(MonthGrid, PopupOpensBelowTheFieldOrAboveItNearTheBottom)
{
    const QSize popup(182, 156);
    const QRect screen(0, 0, 1440, 900);
    struct Row {
        QRect field;   // on the screen
        QRect available;
        QPoint expected;
    } rows[] = {
        // Window at (300, 100), field at (208, 252), 22 high.
        {QRect(508, 352, 100, 22), screen, QPoint(518, 375)},
        // The same window at top 480: 755 + 156 + 20 passes 900.
        {QRect(508, 732, 100, 22), screen, QPoint(518, 575)},
        // Exactly at the margin it stays below: 724 + 156 + 20 = 900.
        {QRect(508, 701, 100, 22), screen, QPoint(518, 724)},
        // Near the right edge it is kept on the screen.
        {QRect(1400, 300, 100, 22), screen, QPoint(1440 - 182, 323)},
        // A second screen beside and below the first: its own area counts.
        // Its own area counts: below the first screen's height, still room.
        {QRect(2000, 800, 100, 22), QRect(1440, 200, 1920, 1080), QPoint(2010, 823)},
        {QRect(2000, 1200, 100, 22), QRect(1440, 200, 1920, 1080), QPoint(2010, 1200 - 156 - 1)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MonthGrid::popupPosition(r.field, popup, r.available), r.expected);
}
