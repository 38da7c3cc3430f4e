#pragma once

// The date field's format language.  A format is a row of fields, each a run
// of one of the letters m (month), d (day) and y (year) in either case, with
// every other character kept as literal separator text:
//   m 9   mm 09   mmm Sep   mmmm September
//   d 5   dd 05   ddd Thu   dddd Thursday
//   y, yy 21      yyy, yyyy 2021
// Only the first four letters of a run count ("mmmmmm" is "mmmm").  A
// format that is empty or does not begin with a field letter becomes
// "m/d/yy".  There is no quoting: "Day d" has the fields d, y and d.

#include <QList>
#include <QString>
#include <QStringList>

class Date;

namespace DateFormat {

// The format used when none (or an unusable one) is given.
inline constexpr char16_t kDefault[] = u"m/d/yy";

// English month and weekday names, 1-based (February is spelled "Febuary"
// throughout the program: field, calendar heading and month menu).
QString monthName(int month);
QString monthAbbreviation(int month);
QString weekdayName(int weekday);   // 1 Sunday ... 7 Saturday
QString weekdayAbbreviation(int weekday);

// A format split into its fields and the separators that follow them:
// seps[i] follows fields[i]; there is one entry fewer than fields when the
// format ends with a field, and an entry is empty where two fields touch.
struct Layout {
    QString format;       // as assigned, letter case kept
    QStringList fields;   // lower-case runs: "m", "dd", "yyyy", ...
    QStringList seps;
};
Layout parse(const QString& format);

// The text of one field of a date; an unknown token gives "".
QString fieldText(const Date& date, const QString& token);

// The field text of a date with the length of every piece, so that the
// pieces can be found in it: field 0, separator 0, field 1, ...
struct Text {
    QString text;
    QList<int> fieldWidths;
    QList<int> sepWidths;
};
Text compose(const Date& date, const Layout& layout);

}   // namespace DateFormat
