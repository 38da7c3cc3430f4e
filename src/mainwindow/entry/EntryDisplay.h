#pragma once

// The main display as a value: the text it shows, whether an entry is being
// typed (the clear key reads "CE"), whether the text is a message in place
// of a number, and the value a shown result stands for.  Every key's effect
// on the number shown is one of the operations below; the window only draws
// (the text into the display, the typing state into the clear key's
// caption), and is told after every change.
//
// A result is shown rounded to the decimals setting, but the display
// remembers the value it stands for, so that a change of the setting or of
// the base shows that value again, not the rounded text.  Any other write
// (typing, a paste, a clear, a message) ends the memory: the display then
// stands for what its text reads.
//
// While a message is shown ("Divide by zero error", the preferences file's
// path) the display reads as 0 to every key; writing anything else ends it.
//
// Pure: what the formats and readings depend on (places, symbols, base)
// comes in through DisplaySettings on each call.

#include "mainwindow/entry/DisplayFormatter.h"
#include "platform/BigNumber.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class EntryDisplay {
public:
    // The text of the delete key.
    static inline const QString kDeleteKey = QStringLiteral("DEL");

    // Called after every change of the text or the typing state.
    void setOnChange(std::function<void()> onChange) { mOnChange = std::move(onChange); }

    // ---- The state ----
    const QString& text() const { return mText; }
    bool typing() const { return mTyping; }
    bool isMessage() const { return !mMessage.isEmpty(); }
    // The text, or "0" while a message is shown.
    QString numberText() const;
    // The text as a plain number text ("." as the point, no grouping).
    QString cleaned(const DisplaySettings& s) const;
    // The value the text reads as in `s`'s base (0 while a message is shown).
    BigNumber value(const DisplaySettings& s) const;
    // The remembered value, while the display still stands for it in `s`'s
    // base; else nothing.
    std::optional<BigNumber> remembered(const DisplaySettings& s) const;
    // The value the display stands for: the remembered one, else value().
    BigNumber shownValue(const DisplaySettings& s) const;

    // ---- Keys ----
    // A digit ("0"-"9", "A"-"F"), the decimal symbol or kDeleteKey typed.
    // The first key of an entry (or a key over a message or a number in
    // scientific form) begins a new one; DEL works only inside an entry.
    // An entry holds at most 32 characters, or 33 with the point; the
    // automatic decimal point refuses the point key.  True when the key
    // went into the entry (the display was written with it).
    bool typeKey(const QString& key, const DisplaySettings& s);

    // ---- Writes ----
    // Any text: ends a message and the remembered value.
    void setText(const QString& text);
    // A message in place of a number.
    void showMessage(const QString& message);
    void setTyping(bool typing);
    // Zero in `s`'s decimals, ungrouped.
    void showZero(const DisplaySettings& s);
    // A computed value: `text` is its display form; the display stands for
    // the value itself (outside base 10 for its whole part, as shown).
    void showResult(const BigNumber& value, const QString& text, int base);
    // The same with the display form worked out from `s`.
    void showResult(const BigNumber& value, const DisplaySettings& s);
    // Says that the text shown stands for `value` in `base`.
    void remember(const BigNumber& value, int base);
    // The sign key's write: `text` is the text with its sign changed.  A
    // result turned round still stands for its full value, negated.
    void showNegated(const QString& text);
    // A value shown again in `s`'s form: an entry stays one (as it reads),
    // anything else stands for `value`.
    void showValue(const BigNumber& value, const DisplaySettings& s);
    // A value entered whole (a paste): shown in `s`'s form as a typed entry.
    void enterValue(const BigNumber& value, const DisplaySettings& s);
    // A change of the decimals settings: the display shown again in the new
    // form (a result at its full value, an entry as it reads); a message
    // stays as it is.
    void reshow(const DisplaySettings& s);
    // A change of base: the value the display stood for in `from` shown as a
    // result in `to`; an entry ends.
    void changeBase(const DisplaySettings& from, const DisplaySettings& to);

    // The display form of a value in `s`: its canonical text in the base,
    // then the formatter with the decimals setting, grouping and rounding.
    static QString form(const BigNumber& value, const DisplaySettings& s);

private:
    void write(const QString& text);
    void changed();

    QString mText = QStringLiteral("0");
    bool mTyping = false;
    QString mMessage;              // the message while one is shown
    std::uint64_t mRevision = 0;   // counts the writes of the text
    // What showResult remembered: the value and the base it was shown in,
    // valid while the text is still the one written with it.
    BigNumber mShownValue;
    int mShownBase = 10;
    std::optional<std::uint64_t> mShownRevision;   // none: nothing remembered
    std::function<void()> mOnChange;
};
