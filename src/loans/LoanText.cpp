#include "loans/LoanText.h"

#include "loans/calc/LoanMoney.h"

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

Typed typed(const QString& before, const QString& after, int cursor, const NumberSymbols& symbols)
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
    const QString text = after.left(head) + withPoint(after.mid(head, end - head), symbols) + after.mid(end);
    const qsizetype moved = caret < head ? caret : head + withPoint(after.mid(head, caret - head), symbols).size();
    return {text, int(moved)};
}

QString rewritten(const QString& text, Form form, const NumberSymbols& before, const NumberSymbols& after)
{
    if (text.isEmpty() || (form == Form::Plain && digitsOnly(text)))
        return text;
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
