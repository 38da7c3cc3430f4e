#include "app/NumberText.h"

#include <QLocale>

#include <cmath>

namespace NumberText {

namespace {

const QString kDot = QStringLiteral(".");
const QString kComma = QStringLiteral(",");
const QString kDollar = QStringLiteral("$");

void removeAll(QString& s, const QString& symbol)
{
    if (!symbol.isEmpty())
        s.remove(symbol, Qt::CaseInsensitive);
}

// A number as decimal digits rounded half away from zero to `places`.  A
// value that rounds to zero has no sign.
struct Digits {
    bool negative = false;
    QString integer;    // without leading zeros; empty for 0
    QString fraction;   // exactly `places` digits
};

// `plain` is plain number text: an optional "-", digits and at most one
// ".", no exponent.
Digits roundedDigits(const QString& plain, int places)
{
    Digits d;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Only the first dropped digit decides: "2.675" at 2 places has fraction "675", and its '5'
    // sets `roundUp`, leaving "67".
    const bool roundUp = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));

    // Integer and fraction digits are joined so a carry can run from the fraction into the
    // integer. "9.995" at 2 gives "999", every digit turns to '0', a '1' is prepended, and the
    // result is "1000".
    QString all = integer + fraction;
    if (roundUp) {
        qsizetype i = all.size() - 1;
        for (; i >= 0 && all.at(i) == QLatin1Char('9'); --i)
            all[i] = QLatin1Char('0');
        if (i >= 0)
            all[i] = QChar(all.at(i).unicode() + 1);
        else
            all.prepend(QLatin1Char('1'));
    }
    // The last `places` characters are the fraction and the rest the integer, so "1000" at 2
    // splits into "10" and "00". At 0 places the fraction is empty.
    d.integer = all.left(all.size() - places);
    d.fraction = all.right(places);
    while (d.integer.startsWith(QLatin1Char('0')))
        d.integer.remove(0, 1);
    // "-0.004" at 2 gives integer "" and fraction "00", so the sign is dropped.
    const bool zero = d.integer.isEmpty() && d.fraction.count(QLatin1Char('0')) == d.fraction.size();
    d.negative = negative && !zero;
    return d;
}

// The rounding works on the shortest text that reads back as the same
// double, so 2.675 rounds to 2.68 as written.  A value that is no finite
// number counts as zero.
Digits roundedDigits(double value, int places)
{
    if (!std::isfinite(value))
        value = 0.0;
    // The 'f' format with the shortest precision writes no exponent, which the string overload
    // requires.
    return roundedDigits(QString::number(value, 'f', QLocale::FloatingPointShortest), places);
}

// Digits grouped by threes from the right.
QString grouped(const QString& digits, const QString& grouping)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gets one before '2' and one before '5'.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += grouping;
        out += digits.at(i);
    }
    return out;
}

}   // namespace

QString unformat(const QString& text, const NumberSymbols& symbols)
{
    QString s = text;
    removeAll(s, symbols.currency);
    removeAll(s, symbols.grouping);
    // The "." and "," removals run before the decimal symbol becomes ".". In the other order, with
    // "," as decimal, the new point would be removed again.
    if (symbols.decimal != kComma)
        s.remove(kComma);
    if (symbols.decimal != kDot)
        s.remove(kDot);
    if (symbols.decimal != kDollar)
        s.remove(kDollar);
    if (!symbols.decimal.isEmpty())
        s.replace(symbols.decimal, kDot, Qt::CaseInsensitive);
    s.remove(QLatin1Char(' '));
    return s;
}

QString leadingNumber(const QString& text, const NumberSymbols& symbols)
{
    const QString s = unformat(text, symbols);
    // A "-" counts only as the very first character; "-" alone sets no digit and gives the empty
    // text.
    qsizetype end = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; end < s.size(); ++end) {
        const QChar c = s.at(end);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    return digits ? s.left(end) : QString();
}

double toDouble(const QString& text, const NumberSymbols& symbols)
{
    const QString number = leadingNumber(text, symbols);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale is used because `unformat` has already made "." the point.
    const double value = QLocale::c().toDouble(number, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

bool isTooLarge(const QString& text, const NumberSymbols& symbols)
{
    const QString number = leadingNumber(text, symbols);
    if (number.isEmpty())
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (ok && std::isfinite(value))
        return false;
    // What fails to read is too large or too small; a number too small has
    // no integer digit but zeros.
    for (QChar c : number) {
        if (c == QLatin1Char('.'))
            break;
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

namespace {

QString moneyTextOf(const Digits& d, const NumberSymbols& symbols)
{
    // The sign goes after the currency symbol. An empty integer part writes no digits.
    return symbols.currency + (d.negative ? QStringLiteral("-") : QString()) + grouped(d.integer, symbols.grouping) +
           symbols.decimal + d.fraction;
}

}   // namespace

QString moneyText(double value, const NumberSymbols& symbols) { return moneyTextOf(roundedDigits(value, 2), symbols); }

QString moneyTextOfDigits(const QString& plain, const NumberSymbols& symbols)
{
    // Rounded to as many places as it has, every decimal stays as it is.
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    // The place count is the digits after the point, so nothing is rounded away: "0.05" has 2.
    return moneyTextOf(roundedDigits(plain, point < 0 ? 0 : int(plain.size() - point - 1)), symbols);
}

QString percentText(double value, const NumberSymbols& symbols)
{
    const Digits d = roundedDigits(value, 4);
    // Percent text is never grouped. An empty integer part is written "0", so 0.5 gives "0.5000%".
    return (d.negative ? QStringLiteral("-") : QString()) + (d.integer.isEmpty() ? QStringLiteral("0") : d.integer) +
           symbols.decimal + d.fraction + QLatin1Char('%');
}

QString fieldText(double value, const NumberSymbols& symbols)
{
    const Digits d = roundedDigits(value, 4);
    QString fraction = d.fraction;
    // Trailing zeros go after rounding: 2.50001 rounds to fraction "5000" and keeps "5".
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Both a value of 0 and one that rounds to 0 at four places, such as 0.00004, give the empty
    // text.
    if (d.integer.isEmpty() && fraction.isEmpty())
        return QString();
    QString text = (d.negative ? QStringLiteral("-") : QString()) + grouped(d.integer, symbols.grouping);
    if (!fraction.isEmpty())
        text += symbols.decimal + fraction;
    return text;
}

QString typedText(const QString& typed, const NumberSymbols& symbols)
{
    // Nothing is replaced when "." is already the decimal symbol, or when it groups digits. An
    // empty decimal symbol would delete every point.
    if (symbols.grouping == kDot || symbols.decimal == kDot || symbols.decimal.isEmpty())
        return typed;
    QString text = typed;
    text.replace(kDot, symbols.decimal);
    return text;
}

namespace {

QString fixedTextOf(const Digits& d, int places)
{
    QString text =
        (d.negative ? QStringLiteral("-") : QString()) + (d.integer.isEmpty() ? QStringLiteral("0") : d.integer);
    // At 0 places no point is written. The point is always ".", whatever the user's symbols.
    if (places > 0)
        text += QLatin1Char('.') + d.fraction;
    return text;
}

}   // namespace

QString fixedText(double value, int places) { return fixedTextOf(roundedDigits(value, places), places); }

QString roundedText(const QString& plain, int places) { return fixedTextOf(roundedDigits(plain, places), places); }

}   // namespace NumberText
