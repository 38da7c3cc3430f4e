/*
 * Keeps the display's text, its typing state, any message and a remembered value. Each write bumps
 * mRevision. remember() stamps mShownValue with the current revision, so the memory holds only
 * until the next write. Keys pass through typeKey, which extends the cleaned entry with
 * DisplayFormatter. Results go through showResult, which writes first and then remembers.
 */
#include "mainwindow/entry/EntryDisplay.h"

#include "app/NumberValue.h"
#include "mainwindow/entry/DisplayText.h"

namespace {

// The cleaned entry carries "." as its point whatever the user's symbol.
const QString kPoint = QStringLiteral(".");

// Letters A-F count as digit keys in every base; the key set is not checked against s.base here.
bool isDigitKey(const QString& key) { return key.size() == 1 && QStringLiteral("0123456789ABCDEF").contains(key[0]); }

NumberSymbols symbols(const DisplaySettings& s) { return {s.decimalSymbol, s.thousandsSymbol, s.currencySymbol}; }

}   // namespace

// ---- The state ----

QString EntryDisplay::numberText() const { return isMessage() ? QStringLiteral("0") : mText; }

QString EntryDisplay::cleaned(const DisplaySettings& s) const
{
    return DisplayText::LCDTextCleaned(mText, s.decimalSymbol, s.thousandsSymbol, s.currencySymbol);
}

BigNumber EntryDisplay::value(const DisplaySettings& s) const
{
    const QString text = numberText();
    // An empty text, as written when an entry begins, gives a default BigNumber without calling
    // NumberValue::read.
    return text.isEmpty() ? BigNumber() : NumberValue::read(text, symbols(s), s.base);
}

std::optional<BigNumber> EntryDisplay::remembered(const DisplaySettings& s) const
{
    // An unset mShownRevision never equals mRevision, so with nothing remembered the result is
    // always nullopt.
    if (mShownRevision != mRevision || mShownBase != s.base || isMessage())
        return std::nullopt;
    return mShownValue;
}

BigNumber EntryDisplay::shownValue(const DisplaySettings& s) const
{
    const std::optional<BigNumber> stood = remembered(s);
    return stood ? *stood : value(s);
}

QString EntryDisplay::form(const BigNumber& value, const DisplaySettings& s)
{
    return DisplayFormatter::format(NumberValue::text(value, s.base, s.resolution), QString(), s.decimalsCode, true,
                                    true, s);
}

// ---- Keys ----

bool EntryDisplay::typeKey(const QString& key, const DisplaySettings& s)
{
    // A message in the display (the preferences file's path) is no entry
    // to extend, nor is a number in scientific form (a pasted 1e+200, whose
    // exponent a digit or DEL would change): a digit or the point begins a
    // new entry, DEL does nothing.
    const QString shown = cleaned(s);
    // A '*' marks the scientific form of other bases ("*10^"); 'e' is tested only in base 10.
    const bool notAnEntry =
        isMessage() || shown.contains(QLatin1Char('*')) || (s.base == 10 && shown.contains(QLatin1Char('e')));
    const bool beginsEntry = !mTyping || notAnEntry;

    if (isDigitKey(key)) {
        if (beginsEntry) {
            // The text is emptied so that the formatter's result is just the key.
            setTyping(true);
            write(QString());
        }
        const QString entry = cleaned(s);
        // At most 32 characters, or 33 with the point (equality, so that a
        // longer pasted text still takes digits).
        if (entry.size() == (entry.contains(kPoint) ? 33 : 32))
            return false;
        // A second zero on a lone "0" would give "0" again, so the key reports no change.
        if (key == QLatin1String("0") && mText == QLatin1String("0"))
            return false;
        // Places -1 passes the entry through neither cut nor filled with zeros.
        write(DisplayFormatter::format(entry, key, -1, true, true, s));
        return true;
    }
    if (key == s.decimalSymbol) {
        // This tests s.autoDecimal alone, so the point key is refused even outside base 10.
        if ((shown.size() == 33 && !notAnEntry) || s.autoDecimal)
            return false;
        if (beginsEntry) {
            setTyping(true);
            write(QString());
        }
        const QString entry = cleaned(s);
        if (entry.contains(kPoint))
            return false;
        write(DisplayFormatter::format(entry, key, 0, true, true, s));
        return true;
    }
    if (key == kDeleteKey) {
        if (beginsEntry)
            return false;
        // The last character is dropped here, and kDeleteKey keeps the formatter from appending
        // anything: "-5" becomes "-", which formats as "0".
        write(DisplayFormatter::format(shown.left(shown.size() - 1), DisplayFormatter::kDeleteKey, 0, true, true, s));
        return true;
    }
    return false;
}

// ---- Writes ----

void EntryDisplay::write(const QString& text)
{
    // Bumping the revision ends any remembered value, since mShownRevision no longer matches.
    mText = text;
    mMessage.clear();
    ++mRevision;
    changed();
}

void EntryDisplay::changed()
{
    if (mOnChange)
        mOnChange();
}

void EntryDisplay::setText(const QString& text) { write(text); }

void EntryDisplay::showMessage(const QString& message)
{
    write(message);
    // Set after write, because write clears mMessage.
    mMessage = message;
}

void EntryDisplay::setTyping(bool typing)
{
    // No write happens here, so the revision, and with it the memory, survives a change of typing
    // state.
    mTyping = typing;
    changed();
}

void EntryDisplay::showZero(const DisplaySettings& s)
{
    write(DisplayFormatter::format(QStringLiteral("0"), QString(), s.decimalsCode, false, true, s));
}

void EntryDisplay::showResult(const BigNumber& value, const QString& text, int base)
{
    write(text);
    // Remembered after the write, so the stamp is the new text's revision.
    remember(value, base);
}

void EntryDisplay::showResult(const BigNumber& value, const DisplaySettings& s)
{
    showResult(value, form(value, s), s.base);
}

void EntryDisplay::remember(const BigNumber& value, int base)
{
    // Outside base 10 the display shows whole numbers only, and stands for
    // no more than it shows.
    mShownBase = base;
    // A value of 2.7 shown in hex is remembered as floor(2.7) = 2.
    mShownValue = base == 10 ? value : value.floor();
    mShownRevision = mRevision;
}

void EntryDisplay::showNegated(const QString& text)
{
    // Read before write bumps the revision; otherwise the memory would always look stale.
    const bool stood = mShownRevision == mRevision && !isMessage();
    write(text);
    if (stood)
        remember(-mShownValue, mShownBase);
}

void EntryDisplay::showValue(const BigNumber& value, const DisplaySettings& s)
{
    const bool entry = mTyping;
    write(form(value, s));
    // An entry gets no memory, so it stands for what its text reads.
    if (!entry)
        remember(value, s.base);
}

void EntryDisplay::enterValue(const BigNumber& value, const DisplaySettings& s)
{
    write(form(value, s));
    // No remember: a pasted value stands for its text, like typed digits.
    setTyping(true);
}

void EntryDisplay::reshow(const DisplaySettings& s)
{
    if (!isMessage())
        showValue(shownValue(s), s);
}

void EntryDisplay::changeBase(const DisplaySettings& from, const DisplaySettings& to)
{
    // The value is read under the old settings, before the typing state or the base changes.
    const BigNumber shown = shownValue(from);
    setTyping(false);
    showResult(shown, to);
}
