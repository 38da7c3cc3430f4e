#pragma once

// The texts of the adding machine's operator keys: pending marks at the end
// of the history line, history notes, tape lines, the equals key's total
// line and the status texts.  Everything here is parameterised by the
// operator, so the four keys share one set of rules.  No window is needed:
// the glyphs come in as a value (KeyGlyphs).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class BigNumber;

namespace Operators {

enum class Op { Plus, Minus, Multiply, Divide };

// Texts the keys write besides numbers.
inline constexpr char16_t kSeparator[] = u"------------------------------";   // 30 hyphens
inline constexpr char16_t kDivideByZero[] = u"Divide by zero error";
inline constexpr char16_t kDivideByZeroTotal[] = u"Divide by zero error =";
inline constexpr char16_t kClosedMark[] = u"= ";
inline constexpr char16_t kTagOperator[] = u"Opr";
inline constexpr char16_t kTagEquals[] = u"EQ";
inline constexpr char16_t kTagClearEntry[] = u"CE";
inline constexpr char16_t kTagAllClear[] = u"AC";
inline constexpr std::int64_t kKeyGuardMicros = 150'000;

// The glyphs the keys write and compare: the multiply and divide signs, the
// square root, the superscript two of a square's note and the square key's
// tag (chi and superscript two).  The defaults are the program's glyphs.
struct KeyGlyphs {
    QString multiply = QStringLiteral(u"\u00D7");
    QString divide = QStringLiteral(u"\u00F7");
    QString squareRoot = QStringLiteral(u"\u221A");
    QString squared = QStringLiteral(u"\u00B2");
    QString xSquared = QStringLiteral(u"\u03C7\u00B2");

    bool operator==(const KeyGlyphs&) const = default;
};

// The operator's sign: "+", "-", and the multiply and divide glyphs.
QString sign(Op op, const KeyGlyphs& g);
// The pending mark an operator writes at the end of the history: sign + " ".
QString pendingMark(Op op, const KeyGlyphs& g);
// The last two characters of the history (all of it when shorter).
QString tail(const QString& history);
// The operator whose mark ends the history, if any.
std::optional<Op> pendingOperator(const QString& history, const KeyGlyphs& g);
// True when the history ends with "= " (a calculation was closed).
bool isClosed(const QString& history);
// The history with its last two characters replaced by `mark`.
QString replaceTail(const QString& history, const QString& mark);

// Whether the display holds a new entry for an operator key.
struct EntryState {
    bool ceState = false;     // the AC key shows "CE": an entry is being typed
    QString lastCommand;      // tag in LCD_LastCommand
    QString history;          // text of LCD_History
    bool ctrlOrCmd = false;   // Control or Command held
};
bool operatorKeyHasEntry(const EntryState& state, const KeyGlyphs& g);
// The equals key's narrower test: the CE state or a tag of a function key
// that leaves a value to take ("MR", "1/x", "+Tax", "%", x², √, a base tag).
bool equalsKeyHasEntry(bool ceState, const QString& lastCommand, const KeyGlyphs& g);

// With no new entry: the history after `op` turns another pending operator
// into its own, or nothing when the press changes nothing.
std::optional<QString> switchedHistory(Op op, const QString& history, const KeyGlyphs& g);
// With a new entry: the key `op` hands the entry to (then retags the history
// to its own mark), or nothing when `op` applies itself.  The plus key hands
// on only to another pending operator; the others hand an empty or closed
// history to the plus key, which opens the calculation.
std::optional<Op> replayTarget(Op op, const QString& history, const KeyGlyphs& g);

// What the entry carries from the last function key; chosen only while the
// CE state is off (a typed entry is always plain).
enum class NoteKind { Plain, Percent, Square, SquareRoot, Reciprocal, TaxAlone, TaxAdded };
NoteKind noteKind(bool ceState, const QString& lastCommand, bool taxFlag, const KeyGlyphs& g);

// The pieces a note or a tape line is built from.
struct NoteTexts {
    QString cleaned;        // C: the display as a plain number text
    QString operand;        // S: plain text of the function key's operand
    QString operandShown;   // F(S): the operand in display form
    QString taxShown;       // F(T): the tax on the operand in display form
};
// The note appended to the history for one entry.
QString historyNote(Op op, NoteKind kind, const NoteTexts& t, const KeyGlyphs& g);

// The tape suffix of an entry: " " + sign when it is not the first item,
// else two blanks.
QString tapeSuffix(Op op, std::int64_t items, const KeyGlyphs& g);
// "(&h) ", "(&b) ", "(&o) " in bases 16, 2, 8; empty in base 10.
QString basePrefix(int base);
// "(Hex)", "(Bin)", "(Oct)" in bases 16, 2, 8; empty in base 10.
QString baseMark(int base);
// The tape lines of one entry.  `entryShown` is the entry in display form
// (base 10) or its digits in the base without grouping (other bases).
QStringList entryTapeLines(Op op, NoteKind kind, int base, const QString& entryShown, const NoteTexts& t,
                           std::int64_t items, const KeyGlyphs& g);

// The equals key's total line: "[n Items]", blanks to make the line 30
// characters wide, the base mark, the total and " =".  Without the item
// count, " " + total + " =" (plus the base mark).
QString totalLine(bool showItems, std::int64_t items, int base, const QString& totalShown);
// "Avg: 4.0000", "RT: 8 (Hex)": a status text with the base mark outside base 10.
QString statusText(const QString& prefix, const QString& valueShown, int base);
QString itemsText(std::int64_t items);

// The operator applied to the total: total + entry, total - entry, ...
// Throws BigNumberError like the number type (a zero divisor never reaches
// it: the divide key refuses it first).
BigNumber apply(Op op, const BigNumber& total, const BigNumber& entry);

// The 150 ms guard of one key.  `lastAccepted` is the key's memory: the
// clock reading of its last accepted press, kNeverAccepted before the first.
// A press less than 150,000 microseconds after the last accepted one is
// dropped; a dropped press does not restart the interval.  A reading before
// the last accepted one (the clock was replaced) cannot tell a repeat and is
// accepted.  Returns whether the press is accepted.
inline constexpr std::int64_t kNeverAccepted = INT64_MIN;
bool acceptKeyPress(std::int64_t& lastAccepted, std::int64_t nowMicros);

}   // namespace Operators
