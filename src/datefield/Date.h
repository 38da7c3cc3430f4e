#pragma once

// The date the date field and its calendar work with: a day of the
// (proleptic) Gregorian calendar and a time of day, in local wall-clock
// terms.  Unlike QDate its day, month and year can be set out of range and
// carry into the neighbouring month or year: day 0 is the last day of the
// month before, day 32 of January is 1 February, month 13 is January of
// the next year.  A day that the newly chosen month or year lacks counts on
// from the month's first day, so 29 February 2024 moved to 2025 is
// 1 March 2025 and 31 January moved to February is 3 March (2 March in a
// leap year).

#include <QtGlobal>

class QDate;
class QDateTime;
class QString;

class Date {
public:
    // 1 January 1970, midnight.
    Date() = default;
    Date(int year, int month, int day, int secondsOfDay = 0);
    static Date fromDateTime(const QDateTime& local);
    // The current date and time, read from the program's clock.
    static Date now();

    int year() const;
    int month() const;       // 1 to 12
    int day() const;         // 1 to 31
    int dayOfWeek() const;   // 1 Sunday to 7 Saturday
    int secondsOfDay() const { return mSecs; }

    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);

    // The moment as a count of seconds; the tag of a calendar cell.
    qint64 totalSeconds() const;
    void setTotalSeconds(qint64 seconds);

    QDate toQDate() const;
    // The date in the user's short date format ("10/27/16").
    QString shortDateText() const;

    friend bool operator==(const Date&, const Date&) = default;

private:
    struct Civil {
        qint64 year;
        int month;
        int day;
    };
    Civil civil() const;
    // Day `day` counted from the first of the month; month may be any value.
    void setCivil(qint64 year, qint64 month, qint64 day);

    qint64 mDays = 0;   // days since 1 January 1970
    int mSecs = 0;      // 0 to 86399
};
