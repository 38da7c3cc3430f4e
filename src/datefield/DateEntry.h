#pragma once

// The date field's keyboard and mouse rules, apart from the control: what a
// key does, how a field steps, the one-key shortcuts, the typed-digit
// buffer, and which field a caret position falls in.
//
// Keys arrive as text; the keys without text have these codes:
//   "\x1C" left, "\x1D" right, "\x1E" up, "\x1F" down, "\t" Tab,
//   "\r" Return, "\x03" Enter, "\x08" Backspace, "\x7F" Delete,
//   "\x1B" Escape, "\x01" Home, "\x04" End, "\x0B" Page Up,
//   "\x0C" Page Down.

#include "datefield/Date.h"

#include <QList>
#include <QString>

#include <optional>

namespace DateEntry {

inline constexpr QChar kLeft{0x1C};
inline constexpr QChar kRight{0x1D};
inline constexpr QChar kUp{0x1E};
inline constexpr QChar kDown{0x1F};
inline constexpr QChar kTab{0x09};
inline constexpr QChar kReturn{0x0D};
inline constexpr QChar kEnter{0x03};

// How long typed digits keep building one number.
inline constexpr int kDigitPauseMs = 2000;

enum class Field { Month, Day, Year, None };
// The kind of a format token (its first letter).
Field fieldOf(const QString& token);

enum class KeyAction {
    PreviousField,
    NextField,
    StepUp,
    StepDown,
    PassOn,   // Tab: left to the window (focus moves on)
    OpenCalendar,
    Shortcut,
    Digit,
    Nothing,   // consumed without effect
};
KeyAction classify(const QString& key, bool shortCuts);

// The arrow keys: the field's month, day or year one up (+1) or down (-1).
// The month steps keep the end of a month; the year step keeps month and
// day (29 February then rolls over into March).  A step that would take
// the year out of the field's range (Common::kFirstYear to kLastYear)
// leaves the date as it is.
Date step(const Date& date, Field field, int direction);

// The date a shortcut key gives ("+", "=", "-", "t", "[", "]", ";", "'",
// "w", "k", "m", "h", "y", "r", letter case ignored); any other key leaves
// the date as it is, and so does a key that would take the year out of
// range.  "t" gives `now`; the others keep the time of day.
Date shortcut(const Date& date, const QString& key, const Date& now);

// The digit buffer after typing `digit` into the field: a number that grows
// past the field (a month above 12, a day past the month's length, a year
// longer than four digits) starts again at the digit.
QString pushDigit(const QString& buffer, QChar digit, Field field, int daysInMonth);

// The date the buffer gives in the field, or nothing when it does not fit
// (month or day 0, a day past the month, a three-digit year, a year before
// 1601).  A month or a year keeps the day, or the month's last day when it
// is shorter (29 February typed to 2023 is 28 February).  One or two
// digits in the year field replace the last two digits of the year, so
// "00" in 1650 gives nothing.
std::optional<Date> apply(const QString& buffer, Field field, const Date& date);

// The number being typed into a field: its digits, and the date the field
// showed when its first digit was typed.  Every digit applies the whole
// number to that date, not to what the digits before it made of it, so a
// year passed on the way never costs the day: on 29 February 2024, "2"
// gives 28 February 2002 and "28" then 29 February 2028.
struct Typing {
    QString digits;
    Date from;
};
// The number after typing `digit` into the field that shows `shown`; a
// number begun, or begun anew (pushDigit), is typed over `shown`.
Typing typeDigit(const Typing& typing, QChar digit, Field field, const Date& shown);
// The date the number gives (apply), or nothing.
std::optional<Date> apply(const Typing& typing, Field field);

// The field a caret position falls in; a separator belongs to the field on
// its left, and a position past the end to the last field.
int fieldAtCaret(int caret, const QList<int>& fieldWidths, const QList<int>& sepWidths);
// Where field `index` begins in the text.
int fieldStart(int index, const QList<int>& fieldWidths, const QList<int>& sepWidths);

}   // namespace DateEntry
