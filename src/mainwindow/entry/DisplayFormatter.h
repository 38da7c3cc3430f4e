#pragma once

// The display formatter: the one place that decides how a calculator value
// looks.  It formats a finished value (floating or fixed decimal places,
// rounding or cutting, the automatic decimal point, digit grouping and the
// user's symbols) or extends an entry being typed with the key just pressed
// (never rounding it).  In bases 16, 2 and 8 it only groups the digits with
// blanks.  Pure: everything it reads comes in through DisplaySettings.

#include <QString>

struct DisplaySettings {
    int maxFloatingDecimals = 8;   // most decimals in floating form (below 0 counts as 0)
    int decimalsCode = 0;          // 0 floating, k >= 1: k - 1 fixed decimals
    bool roundDecimals = true;     // round (true) or cut (false)
    bool autoDecimal = false;      // automatic decimal point
    bool showThousands = true;     // digit grouping
    QString decimalSymbol = QStringLiteral(".");
    QString thousandsSymbol = QStringLiteral(",");
    QString currencySymbol = QStringLiteral("$");   // read back only: the formatter never writes it
    int base = 10;                                  // 10, 16, 2 or 8
    int resolution = 128;                           // decimal exponent beyond which text is scientific
};

namespace DisplayFormatter {

// The key text that marks a delete (the caller has already dropped the
// entry's last character).
inline const QString kDeleteKey = QStringLiteral("<DEL>");

// value:    a number text in the current base with "." as the point (the
//           first user decimal symbol is accepted too), optional leading
//           "-", no grouping; "0" counts as empty.
// keyText:  the key just typed ("0"-"9", "A"-"F", the decimal symbol, or
//           kDeleteKey), or empty for a finished value.
// places:   0 floating, k >= 1 fixed with k - 1 decimals, negative: an
//           entry neither cut nor filled.
// grouping: group the integer digits (together with showThousands).
// rounding: round finished values (together with roundDecimals), else cut.
//
// Rounding is half away from zero on the decimal digit text (2.675 at two
// places is "2.68").  A scientific text ("1.5e+200") keeps its exponent: the
// mantissa is formatted and the exponent appended unchanged.  In another
// base a whole number in scientific form ("1.1*10^10000001") is written out
// in full digits up to 1,024 bits, so that the display reads back as the
// same number; a larger one stays scientific and ungrouped.  Throws
// BigNumberError only when the text's exponent is out of the number's range.
QString format(const QString& value, const QString& keyText, int places, bool grouping, bool rounding,
               const DisplaySettings& settings);

// True when `settings` put base-10 entry into automatic decimal mode.
bool automaticDecimal(const DisplaySettings& settings);

}   // namespace DisplayFormatter
