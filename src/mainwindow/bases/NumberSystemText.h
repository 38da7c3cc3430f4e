#pragma once

// The texts of the number bases: the base-conversion bar and the 64-bit
// two's-complement view of the display.

#include "platform/BigNumber.h"

#include <QString>

class NumberSystemText {
public:
    struct BarOptions {
        bool dec = true;   // which entries the bar may show
        bool hex = true;
        bool bin = true;
        bool oct = false;
        bool showThousands = true;   // group the decimal entry
        QString thousands = QStringLiteral(",");
        int sciThreshold = 128;   // scientific form beyond this exponent
    };

    // The bar text for `value`: "Dec: ", "Hex: ", "Bin: ", "Oct: " entries
    // in that order, joined by two blanks, each only when its option is on
    // and its base is not `currentBase`.  The decimal entry is the whole
    // value (integer digits grouped by threes with the thousands symbol);
    // the others show the floor, grouped in fours (threes in octal) by one
    // blank, the base-2 entry zero-filled to whole groups of four.  A
    // negative base-2 entry is the sign and the zero-filled magnitude
    // ("-0001"); text in scientific form is left ungrouped.
    static QString bar(const BigNumber& value, int currentBase, const BarOptions& options);

    // The display value as a 64-bit two's-complement word in `base` (16, 8
    // or 2): the low 64 bits of the value's floor, written at full width (16,
    // 22 or 64 digits) and grouped like the display (fours, threes in
    // octal).  -1 in base 16 is "FFFF FFFF FFFF FFFF".
    static QString twosComplement(const BigNumber& value, int base);
};
