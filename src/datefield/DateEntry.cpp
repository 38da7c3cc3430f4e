/*
 * Pure functions behind the date field's keys. classify maps a key to an action, and step and
 * shortcut give the next date. typeDigit, apply and endNumber pass a Typing value along from digit
 * to digit, which the caller holds and hands back each time. fieldAtCaret and fieldStart turn the
 * field and separator widths of the composed text into positions.
 */
#include "datefield/DateEntry.h"

#include "datefield/Common.h"

#include <algorithm>

namespace DateEntry {

Field fieldOf(const QString& token)
{
    // Only the first letter decides, in either case; an empty token gives Field::None.
    const QChar c = token.isEmpty() ? QChar() : token.at(0).toLower();
    if (c == u'm')
        return Field::Month;
    if (c == u'd')
        return Field::Day;
    if (c == u'y')
        return Field::Year;
    return Field::None;
}

KeyAction classify(const QString& key, bool shortCuts)
{
    if (key.isEmpty())
        return KeyAction::Nothing;
    const QChar c = key.at(0);
    if (c == kLeft)
        return KeyAction::PreviousField;
    // This is checked before the separator keys, so with shortcuts on '-' is a shortcut (a day
    // back) and moves to the next field only when they are off.
    if (c == u'-' && shortCuts)
        return KeyAction::Shortcut;
    if (c == kRight || c == u'-' || c == u'.' || c == u'/')
        return KeyAction::NextField;
    if (c == kUp)
        return KeyAction::StepUp;
    if (c == kDown)
        return KeyAction::StepDown;
    if (c == kTab)
        return KeyAction::PassOn;
    if (c == kEnter || c == kReturn)
        return KeyAction::OpenCalendar;
    if (QStringLiteral("+=-t[];'wkmhyr").contains(c.toLower()))
        return shortCuts ? KeyAction::Shortcut : KeyAction::Nothing;
    if (c >= u'0' && c <= u'9')
        return KeyAction::Digit;
    return KeyAction::Nothing;
}

Date step(const Date& date, Field field, int direction)
{
    Date d = date;
    switch (field) {
    case Field::Month:
        if (direction > 0)
            Common::MonthAdd(d);
        else
            Common::MonthMinus(d);
        break;
    case Field::Day: d.setDay(d.day() + direction); break;
    case Field::Year: d.setYear(d.year() + direction); break;
    case Field::None: break;
    }
    return Common::inRange(d) ? d : date;
}

Date shortcut(const Date& date, const QString& key, const Date& now)
{
    Date d = date;
    const QChar c = key.isEmpty() ? QChar() : key.at(0).toLower();
    switch (c.unicode()) {
    case u'+':
    case u'=': d.setDay(d.day() + 1); break;
    case u'-': d.setDay(d.day() - 1); break;
    case u't': d = now; break;
    case u'[': d.setDay(d.day() - 7); break;
    case u']': d.setDay(d.day() + 7); break;
    case u';': Common::MonthMinus(d); break;
    case u'\'': Common::MonthAdd(d); break;
    // dayOfWeek runs from 1 Sunday to 7 Saturday, so 'w' lands on the week's Sunday: a Wednesday
    // (4) on the 18th gives the 15th. 'k' gives the 21st, the Saturday. Either may carry into a
    // neighbouring month.
    case u'w': d.setDay(d.day() - d.dayOfWeek() + 1); break;
    case u'k': d.setDay(d.day() - d.dayOfWeek() + 7); break;
    case u'm': d.setDay(1); break;
    case u'h': d.setDay(Common::DaysInMonth(d)); break;
    case u'y':
        d.setDay(1);
        d.setMonth(1);
        break;
    case u'r':
        // December has 31 days, so setting the month first never carries before day 31 is set.
        d.setMonth(12);
        d.setDay(31);
        break;
    default: break;
    }
    return Common::inRange(d) ? d : date;
}

QString pushDigit(const QString& buffer, QChar digit, Field field)
{
    const QString grown = buffer + digit;
    // toInt reads the whole buffer: month '1' then '3' makes 13, which is past 12, so the buffer
    // restarts as '3'.
    const int value = grown.toInt();
    bool restart = false;
    switch (field) {
    case Field::Month: restart = value > 12; break;
    case Field::Day: restart = value > 31; break;
    case Field::Year: restart = grown.size() > 4; break;
    case Field::None: break;
    }
    return restart ? QString(digit) : grown;
}

namespace {

// The part a number sets in its field, or nothing when it does not fit.
std::optional<int> partOf(const QString& digits, Field field, int shownYear)
{
    if (digits.isEmpty())
        return std::nullopt;
    const int v = digits.toInt();
    const qsizetype n = digits.size();
    switch (field) {
    case Field::Month:
        if (v >= 1 && v <= 12)
            return v;
        return std::nullopt;
    case Field::Day:
        if (v >= 1 && v <= 31)
            return v;
        return std::nullopt;
    case Field::Year: {
        int year = 0;
        // One or two digits replace the last two digits of the year: '24' with 2023 shown gives
        // 2024. Three digits leave year 0, which fails the range check.
        if (n == 1 || n == 2)
            year = shownYear / 100 * 100 + v;
        else if (n == 4)
            year = v;
        if (year >= Common::kFirstYear && year <= Common::kLastYear)
            return year;
        return std::nullopt;
    }
    case Field::None: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int>* partIn(Typing& typing, Field field)
{
    switch (field) {
    case Field::Month: return &typing.month;
    case Field::Day: return &typing.day;
    case Field::Year: return &typing.year;
    case Field::None: return nullptr;
    }
    return nullptr;
}

}   // namespace

Typing typeDigit(const Typing& typing, QChar digit, Field field, const Date& shown)
{
    Typing t = typing;
    if (!t.begun) {
        t.begun = true;
        t.from = shown;
    }
    // A new field drops the old number; the part it already set stays in the Typing.
    if (field != t.field)
        t.digits.clear();
    t.field = field;
    t.digits = pushDigit(t.digits, digit, field);
    // Size one means a number has just begun, either fresh or restarted by pushDigit, so the base
    // year for short years is read again from the date shown now.
    if (t.digits.size() == 1)
        t.numberYear = shown.year();
    // A number that does not fit leaves the part set earlier unchanged.
    if (const std::optional<int> part = partOf(t.digits, field, t.numberYear)) {
        if (std::optional<int>* slot = partIn(t, field))
            *slot = part;
    }
    return t;
}

std::optional<Date> apply(const Typing& typing)
{
    if (!partOf(typing.digits, typing.field, typing.numberYear))
        return std::nullopt;
    const Date& from = typing.from;
    // The date is built from the first of the month so the year and month cannot carry a long day
    // away, and the day is then clamped. The clamp touches only the returned date, while
    // typing.day keeps the day typed for a later month or year.
    Date d(typing.year.value_or(from.year()), typing.month.value_or(from.month()), 1, from.secondsOfDay());
    d.setDay(std::min(typing.day.value_or(from.day()), Common::DaysInMonth(d)));
    return d;
}

Typing endNumber(const Typing& typing)
{
    Typing t = typing;
    t.field = Field::None;
    t.digits.clear();
    return t;
}

int fieldAtCaret(int caret, const QList<int>& fieldWidths, const QList<int>& sepWidths)
{
    // This is the running end of each field plus the separator on its right. Widths 2, 2, 2 with
    // separators 1, 1 give ends 3, 6, 8, so carets 0 to 2 fall in field 0, 3 to 5 in field 1, and
    // 6 or more in field 2.
    int sum = 0;
    for (qsizetype i = 0; i < fieldWidths.size(); ++i) {
        sum += fieldWidths.at(i);
        if (i < sepWidths.size())
            sum += sepWidths.at(i);
        if (caret < sum)
            return int(i);
    }
    return int(fieldWidths.size()) - 1;
}

int fieldStart(int index, const QList<int>& fieldWidths, const QList<int>& sepWidths)
{
    int start = 0;
    // The sum of the earlier fields and their separators: with the same widths, field 1 starts at
    // 3 and field 2 at 6. An index past the list stops at the total, 8.
    for (qsizetype j = 0; j < index && j < fieldWidths.size(); ++j) {
        start += fieldWidths.at(j);
        if (j < sepWidths.size())
            start += sepWidths.at(j);
    }
    return start;
}

}   // namespace DateEntry
