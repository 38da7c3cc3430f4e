#include "mainwindow/operators/OperatorEngine.h"

#include "app/NumberValue.h"

namespace Operators {

namespace {

bool isTag(const QString& lastCommand, const char16_t* tag)
{
    return lastCommand.compare(QStringView(tag), Qt::CaseInsensitive) == 0;
}

}  // namespace

BigNumber OperatorEngine::displayValue() const
{
    if (host_.displayError())
        return BigNumber();
    const QString text = host_.displayText();
    if (text.isEmpty())
        return BigNumber();
    const OperatorHost::Settings s = host_.settings();
    return NumberValue::read(text, s.number.symbols, s.number.base);
}

QString OperatorEngine::valueText(const BigNumber& value) const
{
    const OperatorHost::Settings s = host_.settings();
    return NumberValue::text(value, s.number.base, s.resolution);
}

QString OperatorEngine::shown(const QString& value)
{
    return host_.format(value, host_.settings().pFormat, true, true);
}

QString OperatorEngine::shown(const BigNumber& value)
{
    return shown(valueText(value));
}

void OperatorEngine::operatorKey(Op op, bool fromUser, std::int64_t nowMicros)
{
    if (fromUser && !acceptKeyPress(host_.keyAccepted(op), nowMicros))
        return;

    const OperatorHost::Settings s = host_.settings();
    const QString history = host_.history();
    const EntryState state{host_.ceState(), host_.lastCommand(), history, s.ctrlOrCmd};
    // A message other than a refused division (the preferences file's path)
    // stands for no value: it has ended whatever entry waited.
    const bool message = host_.displayError() && host_.displayText() != QStringView(kDivideByZero);
    if (message || !operatorKeyHasEntry(state, s.glyphs)) {
        if (const std::optional<QString> switched = switchedHistory(op, history, s.glyphs))
            host_.setHistory(*switched);
        return;
    }

    if (const std::optional<Op> other = replayTarget(op, history, s.glyphs)) {
        host_.pressOperator(*other);
        host_.setHistory(replaceTail(host_.history(), pendingMark(op, s.glyphs)));
        return;
    }

    takeEntry(op);
}

void OperatorEngine::takeEntry(Op op)
{
    const OperatorHost::Settings s = host_.settings();
    const int base = s.number.base;

    // Control or Command held with nothing typed: the last entry again.
    if (s.ctrlOrCmd && !host_.ceState())
        host_.setDisplayText(host_.format(valueText(host_.lastValue()), 0, false, true));

    // The entry that counts is the value as displayed, after the format's
    // rounding or cutting of places.
    host_.setDisplayText(shown(displayValue()));
    host_.lastValue() = displayValue();

    if (op == Op::Divide && displayValue().isZero()) {
        refuseZeroDivisor();
        return;
    }

    const bool newCalculation = isTag(host_.lastCommand(), kTagEquals) || isClosed(host_.history());
    // The operation first: when the number type refuses it (overflow), the
    // press ends here and nothing is counted or written.
    const BigNumber total = apply(op, newCalculation ? BigNumber() : host_.totalValue(), host_.lastValue());

    if (newCalculation) {
        host_.setHistory(QString());
        host_.totalValue() = BigNumber();
        host_.items() = 0;
    }

    const std::int64_t items = ++host_.items();
    host_.setStatusItems(itemsText(items));

    const double operand = host_.specialDisplayValue();
    const NoteKind kind = noteKind(host_.ceState(), host_.lastCommand(), host_.taxFlag(), s.glyphs);
    NoteTexts texts;
    texts.cleaned = host_.cleanedDisplay();
    texts.operand = doubleText(operand);
    if (kind == NoteKind::TaxAlone || kind == NoteKind::TaxAdded) {
        texts.operandShown = shown(texts.operand);
        texts.taxShown = shown(doubleText(taxOn(s.taxRate, operand)));
    }
    host_.setHistory(host_.history() + historyNote(op, kind, texts, s.glyphs));

    host_.totalValue() = total;
    host_.showResult(total, shown(total));
    host_.numberSystemBar(host_.totalValue());

    const QString entryShown = base == 10
        ? shown(host_.lastValue())
        : host_.format(host_.lastValue().toString(base, false, s.resolution, -1, true, QStringLiteral(".")), 0,
                       false, true);
    for (const QString& line : entryTapeLines(op, kind, base, entryShown, texts, items, s.glyphs))
        host_.tape(line, QString());

    writeAverage();
    host_.setCeState(false);
    host_.setLastCommand(QString::fromUtf16(kTagOperator));
}

void OperatorEngine::refuseZeroDivisor()
{
    host_.setLastCommand(QString::fromUtf16(kTagEquals));
    host_.setHistory(replaceTail(host_.history(), QString::fromUtf16(kClosedMark)));
    host_.setCeState(false);
    const QString entryLine =
        shown(host_.cleanedDisplay()) + QLatin1Char(' ') + sign(Op::Divide, host_.settings().glyphs);
    host_.showDisplayError(QString::fromUtf16(kDivideByZero));
    host_.tape(entryLine, QString());
    host_.tape(QString::fromUtf16(kSeparator), QString());
    host_.tape(QString::fromUtf16(kDivideByZeroTotal), QString());
    host_.tape(QString(), QString());
}

void OperatorEngine::writeAverage()
{
    const std::int64_t items = host_.items();
    if (items <= 0)
        return;
    const BigNumber average = host_.totalValue() / BigNumber(items);
    host_.setStatusAvg(statusText(QStringLiteral("Avg: "), host_.format(valueText(average), 5, true, true),
                                  host_.settings().number.base));
}

void OperatorEngine::equalsKey()
{
    // Let the pending operator take a waiting entry, through the plus key.
    // A press leaves the CE state off and a tag that is no entry, so at most
    // one of the checks presses.
    const OperatorHost::Settings s = host_.settings();
    const QString checks[] = {QString(), QStringLiteral("- "), pendingMark(Op::Multiply, s.glyphs),
                              pendingMark(Op::Divide, s.glyphs)};
    for (const QString& pending : checks) {
        if (!equalsKeyHasEntry(host_.ceState(), host_.lastCommand(), s.glyphs))
            break;
        const QString t = tail(host_.history());
        const bool press = pending.isEmpty() ? (t == QStringLiteral("+ ") || host_.items() == 0) : t == pending;
        if (press)
            host_.pressOperator(Op::Plus);
    }

    // A refused division has closed the calculation already.  Any other
    // message (the preferences file's path) gives the display back to the
    // total, which is what the key prints.
    if (host_.displayError()) {
        if (host_.displayText() == QStringView(kDivideByZero))
            return;
        host_.showResult(host_.totalValue(), shown(host_.totalValue()));
    }

    const int base = s.number.base;
    host_.lastValue() = host_.totalValue();
    host_.runningTotal() = host_.runningTotal() + host_.totalValue();
    host_.tape(QString::fromUtf16(kSeparator), QString());
    host_.tape(totalLine(s.showItems, host_.items(), base, shown(host_.cleanedDisplay())), QString());
    host_.tape(QString(), QString());
    writeAverage();
    host_.setStatusRT(statusText(QStringLiteral("RT: "), shown(host_.runningTotal()), base));

    host_.setLastCommand(QString::fromUtf16(kTagEquals));
    host_.setHistory(replaceTail(host_.history(), QString::fromUtf16(kClosedMark)));
    host_.setCeState(false);
}

void OperatorEngine::clearKey()
{
    if (host_.ceState()) {
        host_.setDisplayText(host_.format(QStringLiteral("0"), 0, false, true));
        host_.numberSystemBar(host_.totalValue());
        host_.setLastCommand(QString::fromUtf16(kTagClearEntry));
        host_.setCeState(false);
        return;
    }
    host_.setLastCommand(QString::fromUtf16(kTagAllClear));
    host_.setDisplayText(host_.format(QStringLiteral("0"), host_.settings().pFormat, false, true));
    host_.setHistory(QString());
    host_.numberSystemBar(BigNumber());
    host_.totalValue() = BigNumber();
    host_.lastValue() = BigNumber();
    host_.runningTotal() = BigNumber();
    host_.items() = 0;
    host_.setStatusItems(itemsText(0));
    host_.setStatusAvg(QStringLiteral("Avg: 0"));
    host_.setStatusRT(QStringLiteral("RT: 0"));
    host_.tape(QStringLiteral("Clear"), QStringLiteral("Blue"));
}

void OperatorEngine::signKey()
{
    if (host_.displayError())
        return;
    const QString text = host_.displayText();
    if (!text.startsWith(QLatin1Char('-'))) {
        if (displayValue().isZero())
            return;
        host_.setDisplayText(QLatin1Char('-') + text);
    } else {
        host_.setDisplayText(text.mid(1));
    }
    host_.numberSystemBar(displayValue());
}

}  // namespace Operators
