/*
 * Builds the base-conversion bar and the 64-bit two's-complement word from a BigNumber. Each entry
 * writes the value in its base, then inserts separators through DisplayText::InsertCharsIntoString
 * unless that text came out in scientific form. The bar joins the entries its options allow,
 * leaving out the current base; the word first reduces the value's floor to 64 bits.
 */
#include "mainwindow/bases/NumberSystemText.h"

#include "mainwindow/entry/DisplayText.h"

#include <QStringList>

namespace {

// Text in scientific form holds an 'e' or a '^'; every entry passes it through ungrouped.
bool isScientific(const QString& text) { return text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('^')); }

// Octal groups by threes, matching three bits a digit; hex and binary group by fours.
int groupSize(int base) { return base == 8 ? 3 : 4; }

// The digits of the floor in `base`, grouped by one blank.
QString flooredEntry(const BigNumber& value, int base, int sciThreshold)
{
    const QString text = value.floor().toString(base, false, sciThreshold, -1, true, QStringLiteral("."));
    if (isScientific(text))
        return text;
    return DisplayText::InsertCharsIntoString(text, QStringLiteral(" "), groupSize(base));
}

QString binaryEntry(const BigNumber& value, int sciThreshold)
{
    const BigNumber n = value.floor();
    QString digits = n.abs().toString(2, false, sciThreshold, -1, true, QStringLiteral("."));
    if (isScientific(digits))
        return n.isNegative() ? QLatin1Char('-') + digits : digits;
    // Zeros up to a multiple of four digits: "10110" has 5 digits, so fill is (4 - 1) % 4 = 3 and
    // the digits become "00010110", grouped "0001 0110"; 8 digits give fill 0.
    const qsizetype fill = (4 - digits.size() % 4) % 4;
    digits.prepend(QString(fill, QLatin1Char('0')));
    const QString grouped = DisplayText::InsertCharsIntoString(digits, QStringLiteral(" "), 4);
    return n.isNegative() ? QLatin1Char('-') + grouped : grouped;
}

QString decimalEntry(const BigNumber& value, const NumberSystemText::BarOptions& options)
{
    const QString text = value.toString(10, false, options.sciThreshold, -1, true, QStringLiteral("."));
    if (!options.showThousands || options.thousands.isEmpty() || isScientific(text))
        return text;
    // The sign and any fraction are split off so that only the integer digits get the thousands
    // symbol: "-1234.5" becomes sign "-", integer "1234" and fraction ".5".
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative ? text.mid(1) : text;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point);
    return (negative ? QStringLiteral("-") : QString()) +
           DisplayText::InsertCharsIntoString(integer, options.thousands, 3) + fraction;
}

}   // namespace

QString NumberSystemText::bar(const BigNumber& value, int currentBase, const BarOptions& options)
{
    QStringList entries;
    // Each entry is left out in the base the display already shows, so the bar never repeats the
    // display.
    if (options.dec && currentBase != 10)
        entries.append(QStringLiteral("Dec: ") + decimalEntry(value, options));
    if (options.hex && currentBase != 16)
        entries.append(QStringLiteral("Hex: ") + flooredEntry(value, 16, options.sciThreshold));
    if (options.bin && currentBase != 2)
        entries.append(QStringLiteral("Bin: ") + binaryEntry(value, options.sciThreshold));
    if (options.oct && currentBase != 8)
        entries.append(QStringLiteral("Oct: ") + flooredEntry(value, 8, options.sciThreshold));
    return entries.join(QStringLiteral("  "));
}

QString NumberSystemText::twosComplement(const BigNumber& value, int base)
{
    // The low 64 bits of the floor: n - floor(n / 2^64) * 2^64.  Every step
    // is exact for the integer the value holds, whatever its size.
    const BigNumber twoTo64 = BigNumber(std::int64_t(1) << 62) * BigNumber(4);
    const BigNumber n = value.floor();
    // This leaves word in [0, 2^64): for -1, floor(-1 / 2^64) is -1, so word is -1 + 2^64.
    BigNumber word = n - (n / twoTo64).floor() * twoTo64;
    const BigNumber twoTo63 = BigNumber(std::int64_t(1) << 62) * BigNumber(2);
    // Words at or above 2^63 move down into [-2^63, 0) so toInt64 can hold them; the cast to
    // quint64 keeps the same 64 bits, so -1 ends as all ones.
    if (word >= twoTo63)
        word -= twoTo64;
    const auto bits = static_cast<quint64>(word.toInt64());
    // Full width is 16 hex digits, 22 octal digits (64 bits at 3 a digit, rounded up) and 64
    // binary digits; any base other than 16 and 8 gets width 64.
    const int width = base == 16 ? 16 : base == 8 ? 22 : 64;
    const QString digits = QString::number(bits, base).toUpper().rightJustified(width, QLatin1Char('0'));
    return DisplayText::InsertCharsIntoString(digits, QStringLiteral(" "), groupSize(base));
}
