#include "loans/LoanText.h"

namespace LoanText {

QString format(double value, bool percent, const NumberSymbols& symbols)
{
    return percent ? NumberText::percentText(value, symbols) : NumberText::moneyText(value, symbols);
}

double read(const QString& text, const NumberSymbols& symbols) { return NumberText::toDouble(text, symbols); }

namespace {

QString typedText(const QString& text, const NumberSymbols& symbols, bool rate)
{
    if (!rate || symbols.decimal.isEmpty())
        return NumberText::typedText(text, symbols);
    QString out = text;
    out.replace(QLatin1Char('.'), symbols.decimal);
    return out;
}

QString formText(double value, Form form, const NumberSymbols& symbols)
{
    switch (form) {
    case Form::Money: return NumberText::moneyText(value, symbols);
    case Form::Percent: return NumberText::percentText(value, symbols);
    case Form::Plain: break;
    }
    const QString text = NumberText::fieldText(value, {symbols.decimal, QString(), symbols.currency});
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The plain digits of a money text exactly as the program writes it in
// `symbols`, or the null text.  Text is compared, not a double, so that an
// amount with more digits than a double holds keeps its cents.
QString moneyDigits(const QString& text, const NumberSymbols& symbols)
{
    const QString plain = NumberText::unformat(text, symbols);
    const qsizetype start = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (point < start || plain.size() - point != 3)
        return QString();
    for (qsizetype i = start; i < plain.size(); ++i)
        if (i != point && !(plain.at(i) >= QLatin1Char('0') && plain.at(i) <= QLatin1Char('9')))
            return QString();
    return NumberText::moneyTextOfDigits(plain, symbols) == text ? plain : QString();
}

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

}   // namespace

Typed typed(const QString& text, int cursor, const NumberSymbols& symbols, bool rate)
{
    // The rule maps each character on its own, so the text before the caret
    // becomes the text before the new caret.
    const int before = qBound(0, cursor, int(text.size()));
    return {typedText(text, symbols, rate), int(typedText(text.left(before), symbols, rate).size())};
}

QString rewritten(const QString& text, Form form, const NumberSymbols& before, const NumberSymbols& after)
{
    if (text.isEmpty() || (form == Form::Plain && digitsOnly(text)))
        return text;
    if (form == Form::Money) {
        const QString plain = moneyDigits(text, before);
        if (!plain.isNull())
            return NumberText::moneyTextOfDigits(plain, after);
    }
    if (form == Form::Plain) {
        // A count keeps every decimal it was typed with (the loan counts its
        // payments from them); only the decimal symbol changes.
        QString plain = NumberText::leadingNumber(text, before);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
        if (plain.isEmpty() || plain == QLatin1String("-"))
            return QStringLiteral("0");
        if (!after.decimal.isEmpty())
            plain.replace(QLatin1Char('.'), after.decimal);
        return plain;
    }
    return formText(read(text, before), form, after);
}

bool isWritten(const QString& text, Form form, const NumberSymbols& symbols)
{
    if (text.isEmpty())
        return false;
    return (form == Form::Money && !moneyDigits(text, symbols).isNull()) ||
           formText(read(text, symbols), form, symbols) == text;
}

}   // namespace LoanText
