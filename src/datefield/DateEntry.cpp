#include "datefield/DateEntry.h"

#include "datefield/Common.h"

#include <algorithm>

namespace DateEntry {

Field fieldOf(const QString& token)
{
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
    case u'w': d.setDay(d.day() - d.dayOfWeek() + 1); break;
    case u'k': d.setDay(d.day() - d.dayOfWeek() + 7); break;
    case u'm': d.setDay(1); break;
    case u'h': d.setDay(Common::DaysInMonth(d)); break;
    case u'y':
        d.setDay(1);
        d.setMonth(1);
        break;
    case u'r':
        d.setMonth(12);
        d.setDay(31);
        break;
    default: break;
    }
    return Common::inRange(d) ? d : date;
}

QString pushDigit(const QString& buffer, QChar digit, Field field, int daysInMonth)
{
    const QString grown = buffer + digit;
    const int value = grown.toInt();
    bool restart = false;
    switch (field) {
    case Field::Month: restart = value > 12; break;
    case Field::Day: restart = value > daysInMonth; break;
    case Field::Year: restart = grown.size() > 4; break;
    case Field::None: break;
    }
    return restart ? QString(digit) : grown;
}

namespace {

// `date` in the year typed, the day kept within its month as a typed month
// keeps it (29 February in a common year is 28 February).
Date inYear(const Date& date, int year)
{
    Date d = date;
    d.setDay(1);
    d.setYear(year);
    d.setDay(std::min(date.day(), Common::DaysInMonth(d)));
    return d;
}

}   // namespace

std::optional<Date> apply(const QString& buffer, Field field, const Date& date)
{
    if (buffer.isEmpty())
        return std::nullopt;
    Date d = date;
    const int v = buffer.toInt();
    const qsizetype n = buffer.size();
    switch (field) {
    case Field::Month:
        if (v < 1 || v > 12)
            return std::nullopt;
        // The day stays within the month typed (31 January typed to
        // February is its last day), as the arrows keep it.
        d.setDay(1);
        d.setMonth(v);
        d.setDay(std::min(date.day(), Common::DaysInMonth(d)));
        return d;
    case Field::Day:
        if (v < 1 || v > Common::DaysInMonth(d))
            return std::nullopt;
        d.setDay(v);
        return d;
    case Field::Year:
        if (n == 1 || n == 2) {
            const QString century = QString::number(d.year()).left(2);
            d = inYear(date, (century + QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))).toInt());
            return Common::inRange(d) ? std::optional<Date>(d) : std::nullopt;
        }
        if (n == 4 && v >= Common::kFirstYear)
            return inYear(date, v);
        return std::nullopt;
    case Field::None: return std::nullopt;
    }
    return std::nullopt;
}

Typing typeDigit(const Typing& typing, QChar digit, Field field, const Date& shown)
{
    const QString digits = pushDigit(typing.digits, digit, field, Common::DaysInMonth(shown));
    return {digits, digits.size() == 1 ? shown : typing.from};
}

std::optional<Date> apply(const Typing& typing, Field field) { return apply(typing.digits, field, typing.from); }

int fieldAtCaret(int caret, const QList<int>& fieldWidths, const QList<int>& sepWidths)
{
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
    for (qsizetype j = 0; j < index && j < fieldWidths.size(); ++j) {
        start += fieldWidths.at(j);
        if (j < sepWidths.size())
            start += sepWidths.at(j);
    }
    return start;
}

}   // namespace DateEntry
