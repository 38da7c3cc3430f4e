/*
 * Turns a format such as mm/dd/yy into a Layout of field tokens with the separators between them.
 * compose then builds a date's text from that Layout, along with the width of each field and
 * separator in the form fieldAtCaret and fieldStart take.
 */
#include "datefield/DateFormat.h"

#include "datefield/Date.h"

#include <array>

namespace DateFormat {

namespace {

const std::array<const char*, 12> kMonths = {"January", "Febuary", "March",     "April",   "May",      "June",
                                             "July",    "August",  "September", "October", "November", "December"};
const std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

template <std::size_t N>
QString nameAt(const std::array<const char*, N>& names, int index)
{
    // Names are numbered from 1; any index outside 1 to N gives an empty string.
    if (index < 1 || index > int(N))
        return QString();
    return QString::fromLatin1(names[std::size_t(index - 1)]);
}

bool isFieldLetter(QChar c) { return c == u'm' || c == u'd' || c == u'y'; }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}   // namespace

QString monthName(int month) { return nameAt(kMonths, month); }
QString monthAbbreviation(int month) { return monthName(month).left(3); }
QString weekdayName(int weekday) { return nameAt(kWeekdays, weekday); }
QString weekdayAbbreviation(int weekday) { return weekdayName(weekday).left(3); }

Layout parse(const QString& format)
{
    QString s = format;
    // A format that is empty or does not open with m, d or y is replaced whole by kDefault.
    if (s.isEmpty() || !isFieldLetter(s.at(0).toLower()))
        s = QString::fromUtf16(kDefault);
    Layout layout;
    layout.format = s;
    bool inField = false;
    for (const QChar c : s.toLower()) {
        if (isFieldLetter(c)) {
            // A repeated letter lengthens the current token. A different field letter straight
            // after a field starts a new token behind an empty separator, so each field after the
            // first has a separator before it.
            if (inField && layout.fields.last().at(0) == c) {
                layout.fields.last() += c;
            } else {
                if (inField)
                    layout.seps.append(QString());
                layout.fields.append(QString(c));
                inField = true;
            }
        } else if (inField) {
            layout.seps.append(QString(c));
            inField = false;
        } else {
            // Further separator characters join the separator already begun after the last field.
            layout.seps.last() += c;
        }
    }
    return layout;
}

QString fieldText(const Date& date, const QString& token)
{
    // A run of one letter; only its first four count.
    const QString t = token.left(4).toLower();
    // Mixed letters such as 'md' give an empty string; a run like 'mmmmm' is cut to four and names
    // the month.
    if (t.isEmpty() || t.count(t.at(0)) != t.size())
        return QString();
    const qsizetype n = t.size();
    switch (t.at(0).unicode()) {
    case u'm':
        return n == 1 ? QString::number(date.month())
             : n == 2 ? twoDigits(date.month())
             : n == 3 ? monthAbbreviation(date.month())
                      : monthName(date.month());
    case u'd':
        return n == 1 ? QString::number(date.day())
             : n == 2 ? twoDigits(date.day())
             : n == 3 ? weekdayAbbreviation(date.dayOfWeek())
                      : weekdayName(date.dayOfWeek());
    // One or two y's give the last two digits, so 2023 gives 23; three or four give the whole
    // year.
    case u'y': return n <= 2 ? QString::number(date.year()).right(2) : QString::number(date.year());
    default: return QString();
    }
}

Text compose(const Date& date, const Layout& layout)
{
    Text out;
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const QString field = fieldText(date, layout.fields.at(i));
        out.fieldWidths.append(int(field.size()));
        out.text += field;
        // A layout may end on a field with no separator after it, so a separator width is recorded
        // only where one exists at this index.
        if (i < layout.seps.size()) {
            out.sepWidths.append(int(layout.seps.at(i).size()));
            out.text += layout.seps.at(i);
        }
    }
    return out;
}

}   // namespace DateFormat
