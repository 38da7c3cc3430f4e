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

// How long typed digits keep building one number, and one date: the pause
// after a digit that ends both.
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
// past the field (a month above 12, a day above 31, a year longer than four
// digits) starts again at the digit.  A day is not held to the month shown,
// since the month and year may still be typed after it.
QString pushDigit(const QString& buffer, QChar digit, Field field);

// A date being typed: the date the field showed when the first digit went
// in, the parts typed since (in whatever order the format shows them), and
// the number being typed into the selected field.  The date it gives is the
// date begun on with every part typed put in, so a date typed in order is
// the date typed: a month or year passed on the way never costs the day.
// While the month and year lack the day (typed, or kept from the date begun
// on) it waits, and the date shows the month's last day meanwhile: on
// 6/30/23, month 2, day 29 shows 2/28/23, and year 24 then gives 2/29/24.
// A day the final month and year lack stays their last day once the typing
// ends (the pause after a digit runs out, the focus leaves, the calendar
// opens, the date is set another way), as for a typed month or year.
// Moving to another field ends only the number.
struct Typing {
    bool begun = false;
    Date from;   // the date shown when the first digit went in
    std::optional<int> month, day, year;
    Field field = Field::None;   // the field the number is typed into
    QString digits;              // the number
    int numberYear = 0;          // the year shown when the number began
};
// The typing after `digit` is typed into the field that shows `shown`.  A
// number sets its part once it fits the field: a month 1 to 12, a day 1 to
// 31, a year of one or two digits (the last two digits of the year shown
// when the number began, so "00" in 1650 gives nothing) or of four from
// 1601.  A number begun anew (pushDigit) begins on `shown`.
Typing typeDigit(const Typing& typing, QChar digit, Field field, const Date& shown);
// The date typed, or nothing while the number being typed does not fit its
// field (or none is being typed): the date stays as it is.
std::optional<Date> apply(const Typing& typing);
// The typing once the selected field changes: the parts stay.
Typing endNumber(const Typing& typing);

// The field a caret position falls in; a separator belongs to the field on
// its left, and a position past the end to the last field.
int fieldAtCaret(int caret, const QList<int>& fieldWidths, const QList<int>& sepWidths);
// Where field `index` begins in the text.
int fieldStart(int index, const QList<int>& fieldWidths, const QList<int>& sepWidths);

}   // namespace DateEntry
