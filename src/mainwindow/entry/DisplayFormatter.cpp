#include "mainwindow/entry/DisplayFormatter.h"

#include "mainwindow/entry/DisplayText.h"
#include "platform/BigNumber.h"

#include <algorithm>

namespace DisplayFormatter {

namespace {

const QString kPoint = QStringLiteral(".");

// A number text taken apart: sign, integer digits, whether a point was
// written, fraction digits and an exponent suffix ("e+200", "*10^81").
struct Parts {
    bool negative = false;
    QString integer;
    bool hasPoint = false;
    QString fraction;
    QString exponent;
};

// Splits off a base-10 exponent ("e+200"), keeping the mantissa in `text`.
QString takeExponent(QString& text)
{
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return QString();
    const QString exponent = text.mid(e);
    text.truncate(e);
    return exponent;
}

Parts split(QString text)
{
    Parts p;
    p.exponent = takeExponent(text);
    if (text.startsWith(QLatin1Char('-'))) {
        p.negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(kPoint);
    if (point < 0) {
        p.integer = text;
    } else {
        p.hasPoint = true;
        p.integer = text.left(point);
        p.fraction = text.mid(point + 1);
    }
    return p;
}

// The finished value's text with "." as the point and trailing zeros
// trimmed: rounded half-up to `places` decimals, or at full precision when
// `places` is -1.  A value written in scientific form has its mantissa
// rounded and keeps its exponent; a carry to 10 moves into the exponent.
QString finishedText(const BigNumber& value, int places, int resolution)
{
    const QString full = value.toString(10, false, resolution, -1, true, kPoint);
    QString mantissa = full;
    const QString exponent = takeExponent(mantissa);
    if (exponent.isEmpty())
        return places < 0 ? full : value.toString(10, false, resolution, places, true, kPoint);
    if (places < 0)
        return full;

    const BigNumber m = BigNumber::fromString(mantissa, 10);
    QString rounded = m.toString(10, false, resolution, places, true, kPoint);
    qint64 power = exponent.mid(1).toLongLong();
    if (BigNumber::fromString(rounded, 10).abs().compare(BigNumber(10)) >= 0) {
        rounded =
            (BigNumber::fromString(rounded, 10) / BigNumber(10)).toString(10, false, resolution, places, true, kPoint);
        ++power;
    }
    return rounded + (power >= 0 ? QStringLiteral("e+") : QStringLiteral("e-")) + QString::number(qAbs(power));
}

// The text with its first user decimal symbol turned into ".".
QString withPoint(QString text, const QString& decimalSymbol)
{
    if (!decimalSymbol.isEmpty()) {
        const qsizetype at = text.indexOf(decimalSymbol);
        if (at >= 0)
            text.replace(at, decimalSymbol.size(), kPoint);
    }
    return text;
}

QString groupThousands(const QString& integer, bool group, const DisplaySettings& s)
{
    return group ? DisplayText::InsertCharsIntoString(integer, s.thousandsSymbol, 3) : integer;
}

// The most binary digits a whole number in another base is written out
// with; beyond it the number keeps its scientific form.
constexpr int kMaxWholeBits = 1024;

// A whole number that the number type wrote in scientific form
// ("1.1011*10^10011010": the mantissa and the exponent of its leading digit,
// both in `base`) written out digit by digit, or an empty text when it is no
// whole number or too large.  Written out, the display reads back as the
// same number (the keys cannot read a scientific text in another base).
QString wholeDigits(const QString& mantissa, const QString& exponent, int base)
{
    bool ok = false;
    const qint64 lead = exponent.toLongLong(&ok, base);
    const int bitsPerDigit = base == 16 ? 4 : base == 8 ? 3 : 1;
    if (!ok || lead < 0 || (lead + 1) * bitsPerDigit > kMaxWholeBits)
        return QString();
    QString digits = mantissa;
    digits.remove(kPoint);
    if (digits.size() > lead + 1)
        return QString();
    return digits.leftJustified(qsizetype(lead + 1), QLatin1Char('0'));
}

// Other bases: blanks between groups of four (16, 2) or three (8) digits;
// the sign stays in front.  A whole number in scientific form is written out
// in full; a larger one keeps its scientific form, ungrouped.
QString formatOtherBase(const QString& value, int base)
{
    QString digits = value;
    QString sign;
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return QStringLiteral("0");   // nothing left but a sign
    const QString scientificMark = QStringLiteral("*10^");
    const qsizetype e = digits.indexOf(scientificMark);
    if (e >= 0) {
        const QString whole = wholeDigits(digits.left(e), digits.mid(e + scientificMark.size()), base);
        if (whole.isEmpty())
            return sign + digits;
        digits = whole;
    }
    return sign + DisplayText::InsertCharsIntoString(digits, QStringLiteral(" "), base == 8 ? 3 : 4);
}

// Automatic decimal mode: d = decimalsCode - 1 decimals, typed digits fill them
// from the right.
QString formatAutomatic(const QString& value, const QString& keyText, bool grouping, bool rounding,
                        const DisplaySettings& s)
{
    const int d = s.decimalsCode - 1;
    BigNumber n = BigNumber::fromString(withPoint(value, s.decimalSymbol), 10);

    const BigNumber ten(10);
    if (keyText == kDeleteKey) {
        n = n / ten;
    } else if (!keyText.isEmpty()) {
        BigNumber scale(1);
        for (int i = 0; i < d; ++i)
            scale = scale * ten;
        // The digit joins the magnitude: -0.05 and 3 give -0.53.
        const BigNumber digit = BigNumber::fromString(keyText, 10) / scale;
        n = n.isNegative() ? n * ten - digit : n * ten + digit;
    }

    const bool round = rounding && s.roundDecimals;
    Parts p = split(finishedText(n, round ? d : -1, s.resolution));
    p.fraction.truncate(d);
    p.fraction += DisplayText::ZQ_Repeat(QStringLiteral("0"), d - int(p.fraction.size()));
    const QString sign = n.isNegative() ? QStringLiteral("-") : QString();
    return sign + groupThousands(p.integer, grouping && s.showThousands, s) + s.decimalSymbol + p.fraction + p.exponent;
}

QString formatStandard(const QString& value, const QString& keyText, int places, bool grouping, bool rounding,
                       const DisplaySettings& s)
{
    QString text = withPoint(value, s.decimalSymbol);
    const BigNumber number = BigNumber::fromString(text, 10);

    const bool round = rounding && s.roundDecimals;
    const int floating = std::max(0, s.maxFloatingDecimals);
    if (keyText.isEmpty()) {
        const int r = !round ? -1 : (places > 0 ? places - 1 : floating);
        text = finishedText(number, r, s.resolution);
    }

    Parts p = split(text);
    // A finished negative zero loses its sign; a value that only rounds to
    // zero keeps it, and so does an entry, shown as typed (DEL on -0.5
    // leaves -0., and a digit then gives -0.7).
    const QString sign = p.negative && (!number.isZero() || !keyText.isEmpty()) ? QStringLiteral("-") : QString();
    QString separator = p.hasPoint ? s.decimalSymbol : QString();

    if (!round && !p.fraction.isEmpty() && places >= 0) {
        p.fraction.truncate(places > 0 ? places - 1 : floating);
        if (p.fraction.isEmpty())
            separator.clear();
    }
    if (places >= 2) {
        separator = s.decimalSymbol;
        p.fraction += DisplayText::ZQ_Repeat(QStringLiteral("0"), places - 1 - int(p.fraction.size()));
    }
    // Nothing left but a sign (DEL on "-5"): the display shows zero.
    if (p.integer.isEmpty() && separator.isEmpty() && p.fraction.isEmpty())
        return QStringLiteral("0");
    return sign + groupThousands(p.integer, grouping && s.showThousands, s) + separator + p.fraction + p.exponent;
}

}   // namespace

bool automaticDecimal(const DisplaySettings& settings)
{
    return settings.base == 10 && settings.autoDecimal && settings.decimalsCode >= 2;
}

QString format(const QString& value, const QString& keyText, int places, bool grouping, bool rounding,
               const DisplaySettings& settings)
{
    const bool automatic = automaticDecimal(settings);
    // A typed key replaces a lone zero instead of following it ("-0" and 7
    // give "-7").
    QString text = value;
    if (value == QLatin1String("0"))
        text.clear();
    else if (value == QLatin1String("-0") && !keyText.isEmpty() && keyText != kDeleteKey)
        text = QStringLiteral("-");
    if (keyText != kDeleteKey && !automatic)
        text += keyText;
    if (text.isEmpty())
        text = QStringLiteral("0");

    if (settings.base != 10)
        return formatOtherBase(text, settings.base);
    if (automatic)
        return formatAutomatic(text, keyText, grouping, rounding, settings);
    return formatStandard(text, keyText, places, grouping, rounding, settings);
}

}   // namespace DisplayFormatter
