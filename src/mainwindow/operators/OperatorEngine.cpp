/*
 * Carries out the adding machine's operator, equals, clear and sign keys on the registers, history
 * text and last-command tag that the engine owns. An operator press enters through operatorKey.
 * That method filters repeated user presses, then does one of three things: it only switches the
 * pending operator, it replays another pending operator through the host, or it hands on to
 * takeEntry. takeEntry reads the entry, computes the new total and writes the history, status
 * fields, display and tape. equalsKey first lets a waiting entry in through the plus key, then
 * prints the total and closes the history. In this file the history and tag change only through
 * setHistory and setLastCommand, so the window's fields follow them.
 */
#include "mainwindow/operators/OperatorEngine.h"

#include "app/NumberValue.h"

namespace Operators {

namespace {

bool isTag(const QString& lastCommand, const char16_t* tag)
{
    return lastCommand.compare(QStringView(tag), Qt::CaseInsensitive) == 0;
}

}   // namespace

void OperatorEngine::setHistory(const QString& text)
{
    mHistory = text;
    mHost.showHistory(text);
}

void OperatorEngine::setLastCommand(const QString& tag)
{
    mLastCommand = tag;
    mHost.showLastCommand(tag);
}

void OperatorEngine::restoreMemory(const BigNumber& memory)
{
    mRegisters.bgMem1 = memory;
    mHost.setStatusMem(QStringLiteral("Mem: ") + shown(memory));
}

// Every operator other than key loses its last-accepted time, so +, then −, then + accepts the
// second +; with no key (nullopt) all four are reset.
void OperatorEngine::userPressedKey(std::optional<Op> key)
{
    for (Op op : {Op::Plus, Op::Minus, Op::Multiply, Op::Divide}) {
        if (op != key)
            mKeyAccepted[static_cast<std::size_t>(op)] = kNeverAccepted;
    }
}

BigNumber OperatorEngine::displayValue() const
{
    // Reads 0 while the display shows a message or is empty; otherwise parses its text with the
    // program's number symbols in the current base.
    if (mHost.displayError())
        return BigNumber();
    const QString text = mHost.displayText();
    if (text.isEmpty())
        return BigNumber();
    const OperatorHost::Settings s = mHost.settings();
    return NumberValue::read(text, s.program.numberSymbols(), s.base);
}

QString OperatorEngine::valueText(const BigNumber& value) const
{
    const OperatorHost::Settings s = mHost.settings();
    return NumberValue::text(value, s.base, s.resolution);
}

QString OperatorEngine::shown(const QString& value)
{
    // Uses the user's format code with grouping and rounding both on.
    return mHost.format(value, mHost.settings().decimalsCode, true, true);
}

QString OperatorEngine::shown(const BigNumber& value) { return shown(valueText(value)); }

void OperatorEngine::operatorKey(Op op, bool fromUser, std::int64_t nowMicros)
{
    if (fromUser && !acceptKeyPress(mKeyAccepted[static_cast<std::size_t>(op)], nowMicros))
        return;

    const OperatorHost::Settings s = mHost.settings();
    const QString history = mHistory;
    // The history is copied before anything may press another key, since pressOperator runs a full
    // handler that rewrites mHistory.
    const EntryState state{mHost.ceState(), mLastCommand, history, s.ctrlOrCmd};
    // A message other than a refused division (the preferences file's path)
    // stands for no value: it has ended whatever entry waited.
    const bool message = mHost.displayError() && mHost.displayText() != QStringView(kDivideByZero);
    // With no new entry, or a message shown, the press only switches the pending operator; when
    // switchedHistory gives nothing, the press changes nothing.
    if (message || !operatorKeyHasEntry(state, s.glyphs)) {
        if (const std::optional<QString> switched = switchedHistory(op, history, s.glyphs))
            setHistory(*switched);
        return;
    }

    // Another operator is pending: that key is pressed in code so it takes the entry, then the
    // history's tail becomes this operator's pending mark.
    if (const std::optional<Op> other = replayTarget(op, history, s.glyphs)) {
        mHost.pressOperator(*other);
        setHistory(replaceTail(mHistory, pendingMark(op, s.glyphs)));
        return;
    }

    takeEntry(op);
}

void OperatorEngine::takeEntry(Op op)
{
    const OperatorHost::Settings s = mHost.settings();
    const int base = s.base;

    // Control or Command held with nothing typed: the last entry again.
    if (s.ctrlOrCmd && !mHost.ceState())
        mHost.setDisplayText(mHost.format(valueText(mRegisters.bgLastValue), 0, false, true));

    // The entry that counts is the value as displayed, after the format's
    // rounding or cutting of places.
    mHost.setDisplayText(shown(displayValue()));
    // Read after the display was rewritten, so the displayed form counts: with two fixed places a
    // typed 1.237 is taken as the 1.24 shown.
    mRegisters.bgLastValue = displayValue();

    // A zero divisor is refused before anything is counted or noted.
    if (op == Op::Divide && displayValue().isZero()) {
        refuseZeroDivisor();
        return;
    }

    const bool startsAnew = isTag(mLastCommand, kTagEquals) || isClosed(mHistory);
    // The operation first: when the number type refuses it (overflow), the
    // press ends here and nothing is counted or written.
    const BigNumber total = apply(op, startsAnew ? BigNumber() : mRegisters.bgTotalValue, mRegisters.bgLastValue);

    // The reset follows apply, so an overflow in apply leaves the finished calculation intact.
    if (startsAnew)
        newCalculation();

    // Counted after any reset, so the first entry of a new calculation is item 1.
    const std::int64_t items = ++mRegisters.nItems;
    mHost.setStatusItems(itemsText(items));

    const BigNumber operand = mRegisters.mSpecialDisplayValue;
    const NoteKind kind = noteKind(mHost.ceState(), mLastCommand, mRegisters.mTaxFlag, s.glyphs);
    NoteTexts texts;
    texts.cleaned = mHost.cleanedDisplay();
    texts.operand = NumberValue::text(operand, 10, s.resolution);
    if (kind == NoteKind::TaxAlone || kind == NoteKind::TaxAdded) {
        texts.operandShown = shown(texts.operand);
        texts.taxShown = shown(NumberValue::text(taxOn(operand, s), 10, s.resolution));
    }
    setHistory(mHistory + historyNote(op, kind, texts, s.glyphs));

    mRegisters.bgTotalValue = total;
    mHost.showResult(total, shown(total));
    mHost.numberSystemBar(mRegisters.bgTotalValue);

    // In base 10 the entry is shown in the user's format; other bases use the value's text in that
    // base with format code 0 and no grouping.
    const QString entryShown =
        base == 10
            ? shown(mRegisters.bgLastValue)
            : mHost.format(mRegisters.bgLastValue.toString(base, false, s.resolution, -1, true, QStringLiteral(".")), 0,
                           false, true);
    for (const QString& line : entryTapeLines(op, kind, base, entryShown, texts, items, s.glyphs))
        mHost.tape(line, QString());

    writeAverage();
    mHost.setCeState(false);
    setLastCommand(QString::fromUtf16(kTagOperator));
}

void OperatorEngine::refuseZeroDivisor()
{
    // The refusal closes the calculation like a total (EQ tag, closed history), so the next typed
    // key starts a new one.
    setLastCommand(QString::fromUtf16(kTagEquals));
    setHistory(replaceTail(mHistory, QString::fromUtf16(kClosedMark)));
    mHost.setCeState(false);
    // The entry line is built from the display before the error message replaces it.
    const QString entryLine =
        shown(mHost.cleanedDisplay()) + QLatin1Char(' ') + sign(Op::Divide, mHost.settings().glyphs);
    mHost.showDisplayError(QString::fromUtf16(kDivideByZero));
    mHost.tape(entryLine, QString());
    mHost.tape(QString::fromUtf16(kSeparator), QString());
    mHost.tape(QString::fromUtf16(kDivideByZeroTotal), QString());
    mHost.tape(QString(), QString());
}

void OperatorEngine::writeAverage()
{
    const std::int64_t items = mRegisters.nItems;
    // No items, no average, which also keeps the division from a zero count.
    if (items <= 0)
        return;
    const BigNumber average = mRegisters.bgTotalValue / BigNumber(items);
    // Format code 5 means four fixed places: a total of 10 over 4 items shows an average of 2.5 at
    // four places.
    mHost.setStatusAvg(
        statusText(QStringLiteral("Avg: "), mHost.format(valueText(average), 5, true, true), mHost.settings().base));
}

void OperatorEngine::equalsKey()
{
    // Let the pending operator take a waiting entry, through the plus key.
    // A press leaves the CE state off and a tag that is no entry, so at most
    // one of the checks presses.
    const OperatorHost::Settings s = mHost.settings();
    const QString checks[] = {QString(), QStringLiteral("- "), pendingMark(Op::Multiply, s.glyphs),
                              pendingMark(Op::Divide, s.glyphs)};
    for (const QString& pending : checks) {
        if (!equalsKeyHasEntry(mHost.ceState(), mLastCommand, s.glyphs))
            break;
        const QString t = tail(mHistory);
        // The plain check presses when + is pending or nothing is counted yet: typing 7 then =
        // with no items enters 7 through the plus key first.
        const bool press = pending.isEmpty() ? (t == QStringLiteral("+ ") || mRegisters.nItems == 0) : t == pending;
        if (press)
            mHost.pressOperator(Op::Plus);
    }

    // A refused division has closed the calculation already.  Any other
    // message (the preferences file's path) gives the display back to the
    // total, which is what the key prints.
    if (mHost.displayError()) {
        if (mHost.displayText() == QStringView(kDivideByZero))
            return;
        mHost.showResult(mRegisters.bgTotalValue, shown(mRegisters.bgTotalValue));
    }

    const int base = s.base;
    mRegisters.bgLastValue = mRegisters.bgTotalValue;
    mRegisters.bgRunningTotal = mRegisters.bgRunningTotal + mRegisters.bgTotalValue;
    mHost.tape(QString::fromUtf16(kSeparator), QString());
    mHost.tape(totalLine(s.program.showItems, mRegisters.nItems, base, shown(mHost.cleanedDisplay())), QString());
    mHost.tape(QString(), QString());
    writeAverage();
    mHost.setStatusRT(statusText(QStringLiteral("RT: "), shown(mRegisters.bgRunningTotal), base));

    setLastCommand(QString::fromUtf16(kTagEquals));
    setHistory(replaceTail(mHistory, QString::fromUtf16(kClosedMark)));
    mHost.setCeState(false);
}

void OperatorEngine::clearKey()
{
    // CE only zeroes the entry (format code 0) and points the conversion bar back at the total;
    // the calculation stays.
    if (mHost.ceState()) {
        mHost.setDisplayText(mHost.format(QStringLiteral("0"), 0, false, true));
        mHost.numberSystemBar(mRegisters.bgTotalValue);
        setLastCommand(QString::fromUtf16(kTagClearEntry));
        mHost.setCeState(false);
        return;
    }
    setLastCommand(QString::fromUtf16(kTagAllClear));
    clearRegisters();
    mHost.tape(QStringLiteral("Clear"), QStringLiteral("Blue"));
}

void OperatorEngine::clearCalculation()
{
    // Unlike AC, this clear writes no tape row.
    setLastCommand(QStringLiteral("CT"));
    mHost.setCeState(false);
    clearRegisters();
}

void OperatorEngine::clearRegisters()
{
    mHost.setDisplayText(mHost.format(QStringLiteral("0"), mHost.settings().decimalsCode, false, true));
    mHost.numberSystemBar(BigNumber());
    newCalculation();
    mRegisters.bgLastValue = BigNumber();
    mRegisters.bgRunningTotal = BigNumber();
    mHost.setStatusItems(itemsText(0));
    mHost.setStatusAvg(QStringLiteral("Avg: 0"));
    mHost.setStatusRT(QStringLiteral("RT: 0"));
}

// The last value and running total survive; only this calculation's history, total and count go.
void OperatorEngine::newCalculation()
{
    setHistory(QString());
    mRegisters.bgTotalValue = BigNumber();
    mRegisters.nItems = 0;
}

void OperatorEngine::signKey()
{
    if (mHost.displayError())
        return;
    const QString text = mHost.displayText();
    // Zero is never negated; a leading minus is simply removed, so the text, not the value,
    // decides the direction.
    if (!text.startsWith(QLatin1Char('-'))) {
        if (displayValue().isZero())
            return;
        mHost.showNegated(QLatin1Char('-') + text);
    } else {
        mHost.showNegated(text.mid(1));
    }
    mHost.numberSystemBar(displayValue());
}

}   // namespace Operators
