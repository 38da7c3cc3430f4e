/*
 * Groups digits by counting positions from the right, reads a display text back through
 * NumberText::unformat, repeats or counts texts, and splits a comma row into decimal numbers.
 */
#include "mainwindow/entry/DisplayText.h"

#include "app/NumberText.h"

#include <QStringList>

namespace DisplayText {

QString InsertCharsIntoString(const QString& source, const QString& chars, int interval)
{
    // A text no longer than one group gets no separator: ("123", ",", 3) stays "123".
    if (interval < 1 || source.size() <= interval)
        return source;
    QString result;
    result.reserve(source.size() + (source.size() / interval) * chars.size());
    // The leftmost group holds what is left over after whole groups.
    qsizetype first = source.size() % interval;
    // A remainder of 0 means the length divides evenly, so the first group is a full one:
    // "7FFFFFFF" gives first = 4, then one more group.
    if (first == 0)
        first = interval;
    result += QStringView(source).left(first);
    for (qsizetype i = first; i < source.size(); i += interval) {
        result += chars;
        result += QStringView(source).mid(i, interval);
    }
    return result;
}

QString LCDTextCleaned(const QString& text, const QString& decimalSymbol, const QString& thousandsSymbol,
                       const QString& currencySymbol)
{
    return NumberText::unformat(text, NumberSymbols{decimalSymbol, thousandsSymbol, currencySymbol});
}

QString ZQ_Repeat(const QString& source, int count)
{
    if (count <= 0)
        return QString();
    return source.repeated(count);
}

int ZQ_CountOccurances(const QString& source, const QString& target)
{
    // An empty target would match at every position forever, so the length is returned instead.
    if (target.isEmpty())
        return int(source.size());
    int n = 0;
    // The next search starts one character after the last match, not after its end, which is why
    // overlaps count.
    for (qsizetype i = source.indexOf(target); i >= 0; i = source.indexOf(target, i + 1))
        ++n;
    return n;
}

QVector<BigNumber> bgArray(const QString& source)
{
    const QStringList pieces = source.split(QLatin1Char(','));
    QVector<BigNumber> numbers;
    numbers.reserve(pieces.size());
    for (const QString& piece : pieces)
        numbers.append(BigNumber::fromString(piece, 10));
    return numbers;
}

}   // namespace DisplayText
