#pragma once

// The settings window's rules, kept apart from its widgets: how the settings
// in force become the dialog's field texts and check marks, what the Default
// button puts there, how OK turns the fields back into settings (with the
// check of the three number symbols).  Which preferences OK writes, and
// what Default puts in, come from the settings table.  QtCore only.

#include "app/ProgramSettings.h"
#include "app/SymbolRule.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace OptionsLogic {

// The three symbols used to write and read numbers.
using Symbols = SymbolRule::Symbols;

// The sixteen settings the dialog edits, as the running program holds them.
using Settings = ProgramSettings;

// The dialog's contents: the six field texts and the ten check marks.
struct Fields {
    QString taxRate;
    QString arc;
    QString thousands;
    QString decimal;
    QString currency;
    QString places;
    bool dec = false;
    bool hex = false;
    bool bin = false;
    bool oct = false;
    bool rubberViews = false;
    bool bold = false;
    bool showItems = false;
    bool printSchedule = false;
    bool printCharts = false;
    bool updates = false;

    bool operator==(const Fields&) const = default;
};

// Numbers are read from the settings' fields with PrefText::leadingNumber.
// Its integer part, cut toward zero (2.9 gives 2, -2.9 gives
// -2), kept within the range of int.
int readInteger(const QString& text);

// The length of a text in characters (Unicode code points, so a symbol
// outside the basic plane counts as one).
int characterCount(const QString& text);
// A symbol field's text when it holds exactly one character, else `current`.
QString takeSymbol(const QString& fieldText, const QString& current);

// Why a set of symbols cannot be used: SymbolRule's finding, with the
// fields concerned named as the dialog's labels name them ("Decimal
// Separator", "Thousands Separator", "Currency Symbol"); the first one is
// the field to correct.
using SymbolProblem = SymbolRule::Problem;
struct SymbolCheck {
    SymbolProblem problem = SymbolProblem::None;
    QString first;
    QString second;

    explicit operator bool() const { return problem == SymbolProblem::None; }
};
SymbolCheck checkSymbols(const Symbols& symbols);
// The notice shown for a refused set.
QString symbolMessage(const SymbolCheck& check);

// The tax rate as its field shows it: the number text of the rate with the
// user's decimal symbol as the point.
QString taxRateText(double rate, const QString& decimal);
// The tax rate typed in its field, or nothing when the text is not a
// number.  Blanks around it are allowed and an empty field is no rate (0).
// The point may be the decimal symbol in force, the one chosen in the
// dialog, or "." (a rate has no grouping, so "." is a point even where it is
// the grouping symbol); grouping and exponents are not numbers here.
std::optional<double> readTaxRate(const QString& text, const Symbols& inForce, const Symbols& chosen);
// The notice shown for a tax rate that is not a number.
QString taxRateMessage(const QString& decimal);

// The fields showing the settings in force.
Fields fieldsFrom(const Settings& settings);
// The Default button: the values the settings table gives it (the locale's
// symbols, no tax rate, arc 6, 16 places, all four base values, stretching,
// plain captions, both printout parts and the update check), with the
// tax-rate field left empty; the item-count mark is left as it is.
void applyDefaults(Fields& fields, const QLocale& locale);

// OK's reading of the fields over the settings in force: the tax rate as
// readTaxRate gives it (the rate in force when the text is not a number;
// OK refuses that first), the other numbers as readInteger gives them, each
// symbol taken only when its field holds exactly one character, the check
// marks as they are.  The symbols of the result have not been checked; see
// checkSymbols.
Settings settingsFrom(const Fields& fields, const Settings& current);


}   // namespace OptionsLogic
