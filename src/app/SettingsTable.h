#pragma once

// The one declaration of the sixteen settings: for each, its preference key,
// the member of ProgramSettings that holds it, the form it is stored in, its
// start value (a fresh installation, or a stored value that is missing or
// damaged) and what the settings window's Default button puts there.  The
// start-up reading, the writing on OK, the start values and the Default
// button's values are all derived from this table.
//
// To add a setting: a member in ProgramSettings, a row here.  A setting the
// settings window shows also needs its control there (OptionsLogic::Fields
// and the window's layout).
//
// All sixteen live in the preference table of the settings file, under
// their keys; the row order is the order OK writes them in.  QtCore only.

#include "app/PrefReader.h"
#include "app/ProgramSettings.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <span>

namespace SettingsTable {

// The stored forms.
enum class Kind {
    Flag,     // "True" or "False"; anything but "True" is false
    Whole,    // decimal digits; at start-up only a number within the range
    Rate,     // plain number text, "." as the point; at start-up within the range
    Symbol,   // the symbol's text as it is; at start-up checked by SymbolRule
};

// What the Default button does with a setting.
enum class Default {
    Set,    // puts the setting's Default value in
    Kept,   // leaves it as the window shows it
};

struct Setting {
    const char* key;
    Kind kind;
    // The member holding the setting: one, of the kind's type.
    bool ProgramSettings::*flag = nullptr;
    int ProgramSettings::*whole = nullptr;
    double ProgramSettings::*rate = nullptr;
    QString SymbolRule::Symbols::*symbol = nullptr;
    // The start value (a flag's 0 or 1), and the symbol's start text.  A
    // symbol missing from the store takes the locale's at start-up instead.
    double start = 0;
    const char* startSymbol = nullptr;
    // Whole and Rate: the range a stored value must lie in at start-up, and
    // the least value used (a smaller one in the range counts as it).
    double min = 0;
    double max = 0;
    double atLeast = 0;
    // The Default button: Set puts in `reset` (a symbol: the locale's).
    Default onDefault = Default::Set;
    double reset = 0;
    // An older key whose stored row decides over `key` at start-up.
    const char* olderKey = nullptr;
};

// The sixteen rows, in the order they are written.
std::span<const Setting> settings();

// The settings with every value at its start value.
void setStart(ProgramSettings& settings);

// The settings as stored: each read with `prefs`, a missing or damaged value
// taking its start value (a symbol the locale's), the symbols then made
// usable with SymbolRule::repaired.
ProgramSettings read(PrefReader& prefs, const QLocale& locale);

// The sixteen preferences OK writes, keys and stored texts, in order.
QList<QPair<QString, QString>> writes(const ProgramSettings& settings);

// The Default button's values over `shown`: each setting the button sets
// takes its Default value (the symbols the locale's), the others keep
// theirs.
ProgramSettings defaultButton(const ProgramSettings& shown, const QLocale& locale);

}   // namespace SettingsTable
