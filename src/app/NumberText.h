#pragma once

// Number text in the user's symbols: reading a shown or typed text back as a
// plain number text, and writing money, percent and input-field text.  Every
// function takes the symbols as a value, so it never depends on what the
// program holds at the moment.  QtCore only.
//
// Letter case: symbols are found and removed without regard to case ("KR"
// is removed like "kr"), the rule the display reader has always used.

#include <QString>

struct NumberSymbols {
    QString decimal = QStringLiteral(".");
    QString grouping = QStringLiteral(",");
    QString currency = QStringLiteral("$");

    bool operator==(const NumberSymbols&) const = default;
};

// What writing a calculator value depends on besides the value: the
// symbols, the base (10, 16, 2 or 8) and the most decimals a value in
// floating form shows.  Code that must write a value in another way than
// the display does (four places, base 10) changes a copy of this.
struct NumberContext {
    NumberSymbols symbols;
    int base = 10;
    int floatingPlaces = 16;

    bool operator==(const NumberContext&) const = default;
};

namespace NumberText {

// A shown or typed text as a plain number text with "." as the point.  In
// this order: the currency symbol is removed whole (so "kr." or "R$" goes
// before its "." or "$" could be taken for a separator); every grouping
// symbol; every "," and every "." that is not the decimal symbol; every "$"
// that is not the decimal symbol; the decimal symbol becomes "."; every
// blank goes.  An empty symbol removes nothing.  Anything else (a sign,
// letters, "%") stays for the reader to stop at.
// With "$ , ." : "$-1,234.50" gives "-1234.50"; with "€ . ," : "€1.234,5"
// gives "1234.5"; "1,5" gives "15" when "," is the grouping symbol.
QString unformat(const QString& text, const NumberSymbols& symbols);

// The number a text stands for: `unformat`, then the number at its start
// (an optional "-", digits with at most one "." among or before them, so
// ".5" is 0.5).  Whatever follows is ignored; a text that does not begin
// with a number, or is empty, gives 0.
double toDouble(const QString& text, const NumberSymbols& symbols);

// The number at the start of a text as plain number text ("-" and digits
// with at most one "." among them), as `toDouble` finds it after
// `unformat`; the empty text when the text does not begin with a number.
// "$1,234.5 kg" gives "1234.5".
QString leadingNumber(const QString& text, const NumberSymbols& symbols);

// Whether the number a text begins with is too large for a double (about
// 1.8e308), which `toDouble` reads as 0.  A number too close to 0 for a
// double is not too large.
bool isTooLarge(const QString& text, const NumberSymbols& symbols);

// Money text: the currency symbol, "-" for a negative amount, the integer
// digits grouped by threes (none when they are 0), the decimal symbol and
// two decimals.  1234567.891 gives "$1,234,567.89", 0 gives "$.00", -1234.5
// gives "$-1,234.50".
QString moneyText(double value, const NumberSymbols& symbols);
// The same money text of an amount already written as plain decimal digits
// rounded to cents ("-1234.50", "0.05", ".05"), for amounts a double cannot
// hold to the cent.
QString moneyTextOfDigits(const QString& plain, const NumberSymbols& symbols);

// Percent text: "-" for a negative rate, at least one integer digit, never
// grouped, the decimal symbol, four decimals and "%".  7.25 gives "7.2500%".
QString percentText(double value, const NumberSymbols& symbols);

// Input-field text: the integer digits grouped by threes without a leading
// zero, then the decimal symbol and at most four decimals without trailing
// zeros; no point when there are no decimals, and the empty text for 0.
// 1234.5 gives "1,234.5", 1.23456 gives "1.2346", 0.5 gives ".5".
QString fieldText(double value, const NumberSymbols& symbols);

// What the user types into a number field: every "." becomes the decimal
// symbol, unless "." is the grouping symbol (then it stays, and the user
// types the decimal symbol itself).  Text that the program writes into a
// field is already in the user's symbols and is never passed through this.
QString typedText(const QString& typed, const NumberSymbols& symbols);

// A value rounded like money text to `places` decimals, written with "."
// and no grouping, at least one integer digit: 2.675 at 2 gives "2.68",
// -0.5 at 1 gives "-0.5", 0.001 at 2 gives "0.00".  For texts laid out by
// a fixed pattern (chart labels), not in the user's symbols.
QString fixedText(double value, int places);
// The same rounding of a plain number text ("-" and digits with at most one
// ".", as leadingNumber gives it), on its own digits: "101.505" at 2 gives
// "101.51", "-0.004" at 2 gives "0.00".  Any number of digits.
QString roundedText(const QString& plain, int places);

}   // namespace NumberText
