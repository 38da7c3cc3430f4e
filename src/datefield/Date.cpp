/*
 * Date stores a count of days from 1 January 1970 and a second of that day. Every civil getter
 * decodes the count through civil(), and every setter rebuilds it through setCivil(), which is
 * where out-of-range parts carry into the neighbouring month or year.
 */
#include "datefield/Date.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QLocale>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Division that rounds toward minus infinity, so days before 1970 land in the right day and era:
// floorDiv(-7, 2) is -4, not -3.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 January 1970 of a Gregorian date (month 1 to 12).
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // The year is counted from March, so 29 February falls last and each 400-year era is a fixed
    // 146097 days.
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}   // namespace

Date::Date(int year, int month, int day, int secondsOfDay)
{
    setCivil(year, month, day);
    // The double modulo wraps negative seconds into 0 to 86399 without carrying into the day: -1
    // gives 86399 on the same date.
    mSecs = int(((secondsOfDay % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
}

Date Date::fromDateTime(const QDateTime& local)
{
    const QDate d = local.date();
    return Date(d.year(), d.month(), d.day(), local.time().msecsSinceStartOfDay() / 1000);
}

Date Date::now() { return fromDateTime(Clock::instance().now()); }

Date::Civil Date::civil() const
{
    const qint64 z = mDays + 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

void Date::setCivil(qint64 year, qint64 month, qint64 day)
{
    // Months are folded into the year first, so year 2023 with month 13 gives January 2024. The
    // day then counts on from that month's first, so day 0 is the previous month's last day.
    const qint64 months = year * 12 + (month - 1);
    const qint64 y = floorDiv(months, 12);
    const int m = int(months - y * 12) + 1;
    mDays = daysFromCivil(y, m, 1) + (day - 1);
}

int Date::year() const { return int(civil().year); }
int Date::month() const { return civil().month; }
int Date::day() const { return civil().day; }

int Date::dayOfWeek() const
{
    // 1 January 1970 was a Thursday (5).
    return int(((mDays + 4) % 7 + 7) % 7) + 1;
}

void Date::setYear(int year)
{
    const Civil c = civil();
    setCivil(year, c.month, c.day);
}

void Date::setMonth(int month)
{
    const Civil c = civil();
    setCivil(c.year, month, c.day);
}

void Date::setDay(int day)
{
    const Civil c = civil();
    setCivil(c.year, c.month, day);
}

qint64 Date::totalSeconds() const { return mDays * kSecondsPerDay + mSecs; }

void Date::setTotalSeconds(qint64 seconds)
{
    // floorDiv keeps mSecs within 0 to 86399 for moments before 1970: -1 gives day -1 and 86399
    // seconds.
    mDays = floorDiv(seconds, kSecondsPerDay);
    mSecs = int(seconds - mDays * kSecondsPerDay);
}

QDate Date::toQDate() const
{
    const Civil c = civil();
    return QDate(int(c.year), c.month, c.day);
}

QString Date::shortDateText() const { return QLocale().toString(toQDate(), QLocale::ShortFormat); }
