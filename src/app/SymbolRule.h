#pragma once

// The one rule for the symbols numbers are written with, used by the main
// window's start-up (on the stored symbols) and by the settings window (on
// the symbols chosen there).
//
// Numbers are read back from their text with the grouping and currency
// symbols taken out and the decimal symbol turned into ".", so a symbol
// that could also be part of a number's text would change the number:
// - the decimal and grouping symbols are one character each (the settings
//   fields' limit), differ from each other (letter case ignored) and are
//   none of the characters a number's text is made of: the digits, the
//   letters A to F in either case (hexadecimal digits, "e" of an exponent
//   among them), "-", "+", "*" and "^" (of the scientific forms).  A blank
//   is allowed as the grouping symbol, not as the decimal symbol; the
//   grouping symbol may be empty (no grouping), the decimal symbol not.
// - the currency symbol (taken out whole) may be empty, is at most as long
//   as a locale's ("F CFA"), and holds at least one character that never
//   appears in a number's text, so it can never match a piece of one:
//   "lei", "kr.", "R$" and "CHF" pass, "e+" does not.
// QtCore only.

#include <QLocale>
#include <QString>

namespace SymbolRule {

constexpr int kSeparatorLimit = 1;
constexpr int kCurrencyLimit = 5;

struct Symbols {
    QString decimal;
    QString thousands;
    QString currency;

    bool operator==(const Symbols&) const = default;
};

enum class Field { Decimal, Thousands, Currency };

enum class Problem {
    None,
    EmptyDecimal,        // the decimal symbol is empty
    TooLong,             // more characters than the symbol's limit
    NumberCharacter,     // a separator holds a character of a number's text
    BlankDecimal,        // the decimal symbol is a blank
    Equal,               // two symbols are the same
    CurrencyInNumbers,   // every character of the currency symbol can be part of a number
};

struct Finding {
    Problem problem = Problem::None;
    Field field = Field::Decimal;   // the symbol to correct
    Field other = Field::Decimal;   // Equal: the symbol it is the same as

    bool ok() const { return problem == Problem::None; }
};

// A character of a number's text in any base and form.
bool isNumberCharacter(char32_t c);

// The first problem of a set of symbols, in the order: decimal, grouping,
// their sameness, currency.
Finding check(const Symbols& symbols);

// The symbols stored for the main window's start-up, made usable: a
// separator that breaks the rule takes the locale's, both take the locale's
// when they are the same, and a currency symbol that breaks the rule takes
// the locale's, or none when that breaks it too.
Symbols repaired(const Symbols& stored, const QLocale& locale);

}   // namespace SymbolRule
