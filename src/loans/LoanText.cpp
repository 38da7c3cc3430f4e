#include "loans/LoanText.h"

#include "loans/calc/LoanMoney.h"

#include <algorithm>

namespace LoanText {

QString format(const BigNumber& value, bool percent, const NumberSymbols& symbols)
{
    return percent ? LoanCalc::percentText(value, symbols) : LoanCalc::moneyText(value, symbols);
}

QString format(double value, bool percent, const NumberSymbols& symbols)
{
    return percent ? NumberText::percentText(value, symbols) : NumberText::moneyText(value, symbols);
}

BigNumber read(const QString& text, const NumberSymbols& symbols) { return LoanCalc::fieldValue(text, symbols); }

bool isTooLarge(const QString& text, const NumberSymbols& symbols) { return NumberText::isTooLarge(text, symbols); }

namespace {

bool digitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

// Every "." of typed characters as the decimal symbol.  A pasted number
// that already holds the decimal symbol ("20.000,50" where "," is the
// point) is written in the user's symbols: its "." groups and stays.
QString withPoint(QString typed, const NumberSymbols& symbols)
{
    if (symbols.decimal.isEmpty() || typed.contains(symbols.decimal))
        return typed;
    typed.replace(QLatin1Char('.'), symbols.decimal);
    return typed;
}

}   // namespace

bool readsTwoWays(const QString& text, const NumberSymbols& symbols)
{
    const QString number = NumberText::leadingNumber(text, symbols);
    if (number.isEmpty())
        return false;
    // The number stops at a second point; a digit after it makes a second
    // reading.
    const QString rest = NumberText::unformat(text, symbols).mid(number.size());
    return rest.size() >= 2 && rest.at(0) == QLatin1Char('.') && rest.at(1).isDigit();
}

QString twoWaysNoticeTitle() { return QStringLiteral("Number Unclear"); }

QString twoWaysNoticeText(const QString& field, const NumberSymbols& symbols)
{
    return QStringLiteral("The %1 can be read as two different numbers: it holds the decimal symbol \"%2\" more "
                          "than once.  Please enter it with a single \"%2\".")
        .arg(field, symbols.decimal);
}

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The decimal symbols in `text` that were typed as "." and stand in the
// number that ends at `end` (digits, such symbols and grouping symbols
// reaching back from it) turned back into ".".  `points` and `cursor`
// follow the text.
void pointsBeforeAreGrouping(QString& text, QList<qsizetype>& points, qsizetype& cursor, qsizetype end,
                             const NumberSymbols& symbols)
{
    const QString& decimal = symbols.decimal;
    qsizetype start = end;
    while (start > 0) {
        if (isDigit(text.at(start - 1)))
            --start;
        else if (points.contains(start - decimal.size()))
            start -= decimal.size();
        else if (!symbols.grouping.isEmpty() && start >= symbols.grouping.size() &&
                 QStringView(text).mid(start - symbols.grouping.size(), symbols.grouping.size()) == symbols.grouping)
            start -= symbols.grouping.size();
        else
            break;
    }
    // From the right, so that the places to the left stay as they are.
    std::sort(points.begin(), points.end());
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        const qsizetype at = points.at(i);
        if (at < start || at >= end)
            continue;
        text.replace(at, decimal.size(), QLatin1Char('.'));
        const qsizetype shift = 1 - decimal.size();
        for (qsizetype& later : points)
            if (later > at)
                later += shift;
        if (cursor > at)
            cursor = std::max(at + 1, cursor + shift);
        points.removeAt(i);
    }
}

}   // namespace

Typed typed(const QString& before, const QString& after, int cursor, const NumberSymbols& symbols,
            const QList<qsizetype>& typedPoints)
{
    const qsizetype caret = qBound(qsizetype(0), qsizetype(cursor), after.size());
    // What follows the caret was there before; what precedes the typed
    // characters too.  The end is matched first, up to the caret, so that a
    // "." typed beside another one is the one before the caret.
    qsizetype tail = 0;
    while (tail < after.size() - caret && tail < before.size() &&
           after.at(after.size() - 1 - tail) == before.at(before.size() - 1 - tail))
        ++tail;
    qsizetype head = 0;
    while (head < caret && head < before.size() - tail && after.at(head) == before.at(head))
        ++head;
    const qsizetype end = after.size() - tail;
    const QString inserted = after.mid(head, end - head);
    const QString written = withPoint(inserted, symbols);
    QString text = after.left(head) + written + after.mid(end);
    qsizetype moved = caret < head ? caret : head + withPoint(after.mid(head, caret - head), symbols).size();

    // The typed points kept: those before the edit and those after it,
    // moved with the text; then those just typed.
    const bool pointsAreDecimals = !symbols.decimal.isEmpty() && symbols.decimal != QLatin1String(".");
    QList<qsizetype> points;
    const qsizetype oldTail = before.size() - tail;
    const qsizetype newTail = head + written.size();
    for (const qsizetype at : typedPoints) {
        if (at + symbols.decimal.size() <= head)
            points << at;
        else if (at >= oldTail)
            points << at - oldTail + newTail;
    }
    if (pointsAreDecimals && written != inserted) {
        for (qsizetype i = 0, j = 0; i < inserted.size(); ++i) {
            if (inserted.at(i) == QLatin1Char('.')) {
                points << head + j;
                j += symbols.decimal.size();
            } else {
                ++j;
            }
        }
    }
    if (pointsAreDecimals && inserted.contains(symbols.decimal))
        pointsBeforeAreGrouping(text, points, moved, head, symbols);
    std::sort(points.begin(), points.end());
    return {text, int(moved), points};
}

QString rewritten(const QString& text, Form form, const NumberSymbols& before, const NumberSymbols& after)
{
    if (text.isEmpty() || (form == Form::Plain && digitsOnly(text)))
        return text;
    if (form != Form::Plain && readsTwoWays(text, before)) {
        // Kept as typed, so that it still reads two ways and is refused
        // rather than shrunk: only its decimal symbols change.
        const QString plain = NumberText::unformat(text, before);
        qsizetype end = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
        while (end < plain.size() && (isDigit(plain.at(end)) || plain.at(end) == QLatin1Char('.')))
            ++end;
        QString number = plain.left(end);
        if (!after.decimal.isEmpty())
            number.replace(QLatin1Char('.'), after.decimal);
        return number;
    }
    if (form == Form::Plain || isTooLarge(text, before)) {
        // A count keeps every decimal it was typed with (the loan counts its
        // payments from them), a number beyond a double every digit; only
        // the decimal symbol changes.
        QString plain = NumberText::leadingNumber(text, before);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
        if (plain.isEmpty() || plain == QLatin1String("-"))
            return QStringLiteral("0");
        if (!after.decimal.isEmpty())
            plain.replace(QLatin1Char('.'), after.decimal);
        return plain;
    }
    return format(read(text, before), form == Form::Percent, after);
}

bool isWritten(const QString& text, Form form, const NumberSymbols& symbols)
{
    if (text.isEmpty() || form == Form::Plain)
        return false;
    return format(read(text, symbols), form == Form::Percent, symbols) == text;
}

}   // namespace LoanText
