#pragma once

// The sixteen settings the settings window edits, as the running program
// holds them: the main window keeps the one value in force, the operator
// engine reads it, and the settings window gets it through MainWindowLink
// and hands a new one back when OK is pressed.  A plain value.  Each
// setting's key, stored form, start value and Default-button value are
// declared once, in app/SettingsTable.h; a new ProgramSettings holds the
// start values.

#include "app/NumberText.h"
#include "app/SymbolRule.h"

struct ProgramSettings {
    ProgramSettings();

    int arc;          // corner radius of the keys
    double taxRate;   // percent
    // The three symbols used to write and read numbers.
    SymbolRule::Symbols symbols;
    bool bold;              // bold key captions
    bool showItems;         // item count on the tape's total line
    int flDecimalPlaces;    // most places shown in floating mode
    bool printSchedule;     // amortization schedule in the loan printout
    bool printCharts;       // charts in the loan printout
    bool rubberViews;       // keys and fonts scale with the main window
    bool checkForUpdates;   // update check at start
    bool barDec;            // values shown on the base conversion bar
    bool barHex;
    bool barBin;
    bool barOct;

    // The symbols as number text reads and writes them.
    NumberSymbols numberSymbols() const { return {symbols.decimal, symbols.thousands, symbols.currency}; }

    bool operator==(const ProgramSettings&) const = default;
};
