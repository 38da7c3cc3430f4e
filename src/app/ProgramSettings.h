#pragma once

// The sixteen settings the settings window edits, as the running program
// holds them: the main window keeps the one value in force, the operator
// engine reads it, and the settings window gets it through MainWindowLink
// and hands a new one back when OK is pressed.  A plain value.

#include "app/NumberText.h"
#include "app/SymbolRule.h"

struct ProgramSettings {
    int arc = 6;            // corner radius of the keys
    double taxRate = 0.0;   // percent
    // The three symbols used to write and read numbers.
    SymbolRule::Symbols symbols{QStringLiteral("."), QStringLiteral(","), QStringLiteral("$")};
    bool bold = false;             // bold key captions
    bool showItems = true;         // item count on the tape's total line
    int flDecimalPlaces = 16;      // most places shown in floating mode
    bool printSchedule = true;     // amortization schedule in the loan printout
    bool printCharts = true;       // charts in the loan printout
    bool rubberViews = true;       // keys and fonts scale with the main window
    bool checkForUpdates = true;   // update check at start
    bool barDec = true;            // values shown on the base conversion bar
    bool barHex = true;
    bool barBin = true;
    bool barOct = false;

    // The symbols as number text reads and writes them.
    NumberSymbols numberSymbols() const { return {symbols.decimal, symbols.thousands, symbols.currency}; }

    bool operator==(const ProgramSettings&) const = default;
};
