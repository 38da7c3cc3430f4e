/*
 * Builds the texts the four operator keys and the equals key write, and decides from the history
 * line and the last-command tag how a press is treated. The history's last two characters carry
 * the state: a pending mark (sign plus blank) or the closed mark "= ". pendingOperator, isClosed,
 * switchedHistory and replayTarget read that tail, and replaceTail rewrites it. noteKind turns the
 * last tag into a NoteKind, which historyNote and entryTapeLines both switch over, so the history
 * and the tape describe an entry alike. apply does the arithmetic, and acceptKeyPress keeps one
 * key's press guard.
 */
#include "mainwindow/operators/OperatorTexts.h"

#include "platform/BigNumber.h"

namespace Operators {

namespace {

// Tags are compared without regard to case, so "mr" matches "MR"; the glyph tags are compared the
// same way.
bool tagIs(const QString& tag, const QString& text) { return tag.compare(text, Qt::CaseInsensitive) == 0; }

bool tagIs(const QString& tag, const char* text) { return tagIs(tag, QString::fromLatin1(text)); }

// The operators pendingOperator tries, in this order, against the history's tail.
const Op kAllOps[] = {Op::Plus, Op::Minus, Op::Multiply, Op::Divide};

}   // namespace

QString sign(Op op, const KeyGlyphs& g)
{
    switch (op) {
    case Op::Plus: return QStringLiteral("+");
    case Op::Minus: return QStringLiteral("-");
    case Op::Multiply: return g.multiply;
    case Op::Divide: return g.divide;
    }
    // Reached only for a value outside the enumerators; its pending mark is then a lone blank.
    return {};
}

QString pendingMark(Op op, const KeyGlyphs& g) { return sign(op, g) + QLatin1Char(' '); }

// right(2) returns the whole string when it is shorter, so a one-character history is its own
// tail.
QString tail(const QString& history) { return history.right(2); }

std::optional<Op> pendingOperator(const QString& history, const KeyGlyphs& g)
{
    const QString t = tail(history);
    for (Op op : kAllOps) {
        // E.g. the history "12 × " has the tail "× ", Multiply's mark.
        if (t == pendingMark(op, g))
            return op;
    }
    return std::nullopt;
}

bool isClosed(const QString& history) { return tail(history) == QStringView(kClosedMark); }

QString replaceTail(const QString& history, const QString& mark)
{
    // The max keeps the count from going negative: a one-character history such as "5" becomes the
    // mark alone.
    return history.left(std::max<qsizetype>(0, history.size() - 2)) + mark;
}

bool operatorKeyHasEntry(const EntryState& s, const KeyGlyphs& g)
{
    const QString& lc = s.lastCommand;
    // Any of these means the display holds a value to take: a typed entry, a memory key's value, a
    // function key's result, a tag ending in a blank, a total after a closed history, or
    // Control/Command held.
    return s.ceState || tagIs(lc, "M+") || tagIs(lc, "M-") || tagIs(lc, "MR") || lc.endsWith(QLatin1Char(' ')) ||
           tagIs(lc, g.xSquared) || tagIs(lc, g.squareRoot) || tagIs(lc, "1/x") || tagIs(lc, "%") ||
           tagIs(lc, "+Tax") || isClosed(s.history) || s.ctrlOrCmd;
}

bool equalsKeyHasEntry(bool ceState, const QString& lc, const KeyGlyphs& g)
{
    // Unlike the operator keys, M+, M- and a closed history do not count here, so equals after
    // them does not take the display as a new entry.
    return ceState || tagIs(lc, "MR") || tagIs(lc, "1/x") || tagIs(lc, "+Tax") || tagIs(lc, "%") ||
           tagIs(lc, g.xSquared) || tagIs(lc, g.squareRoot) || lc.endsWith(QLatin1Char(' '));
}

std::optional<QString> switchedHistory(Op op, const QString& history, const KeyGlyphs& g)
{
    const std::optional<Op> pending = pendingOperator(history, g);
    // Nothing both when no operator is pending (e.g. a closed history) and when the same key is
    // pressed again, so a repeated "+" leaves the history as it is.
    if (!pending || *pending == op)
        return std::nullopt;
    return replaceTail(history, pendingMark(op, g));
}

std::optional<Op> replayTarget(Op op, const QString& history, const KeyGlyphs& g)
{
    const std::optional<Op> pending = pendingOperator(history, g);
    // Tested before the pending operator, so on an empty or closed history every key but plus goes
    // to plus.
    if (op != Op::Plus && (history.isEmpty() || isClosed(history)))
        return Op::Plus;
    // E.g. history "5 + " and the minus key: the entry goes to plus, the pending operator.
    if (pending && *pending != op)
        return pending;
    return std::nullopt;
}

NoteKind noteKind(bool ceState, const QString& lc, bool taxFlag, const KeyGlyphs& g)
{
    // A typed entry is plain even when the last tag is a function key's.
    if (ceState)
        return NoteKind::Plain;
    if (tagIs(lc, "%"))
        return NoteKind::Percent;
    if (tagIs(lc, g.xSquared))
        return NoteKind::Square;
    if (tagIs(lc, g.squareRoot))
        return NoteKind::SquareRoot;
    if (tagIs(lc, "1/x"))
        return NoteKind::Reciprocal;
    // The tax key sets the flag only when it showed the tax alone on a result; otherwise it showed
    // the amount with tax.
    if (tagIs(lc, "+Tax"))
        return taxFlag ? NoteKind::TaxAlone : NoteKind::TaxAdded;
    return NoteKind::Plain;
}

QString historyNote(Op op, NoteKind kind, const NoteTexts& t, const KeyGlyphs& g)
{
    const QString end = QLatin1Char(' ') + pendingMark(op, g);   // " + "
    switch (kind) {
    case NoteKind::Percent: return t.cleaned + QStringLiteral(" (") + t.operand + QStringLiteral("%)") + end;
    case NoteKind::Square: return t.cleaned + QStringLiteral(" (") + t.operand + g.squared + QLatin1Char(')') + end;
    case NoteKind::SquareRoot:
        return t.cleaned + QStringLiteral(" (") + g.squareRoot + t.operand + QLatin1Char(')') + end;
    case NoteKind::Reciprocal: return t.cleaned + QStringLiteral(" (1/") + t.operand + QLatin1Char(')') + end;
    case NoteKind::TaxAlone: return t.operandShown + QStringLiteral(" (Tax)") + end;
    // Two items, the operand and then its tax, each followed by the mark, e.g. "100 + 7.3 (Tax) +
    // ".
    case NoteKind::TaxAdded: return t.operandShown + end + t.taxShown + QStringLiteral(" (Tax)") + end;
    case NoteKind::Plain: break;
    }
    return t.cleaned + end;
}

QString tapeSuffix(Op op, std::int64_t items, const KeyGlyphs& g)
{
    // E.g. the first item gets two blanks, the second " +" (for plus).
    return items > 1 ? QLatin1Char(' ') + sign(op, g) : QStringLiteral("  ");
}

QString basePrefix(int base)
{
    switch (base) {
    case 16: return QStringLiteral("(&h) ");
    case 2: return QStringLiteral("(&b) ");
    case 8: return QStringLiteral("(&o) ");
    default: return {};
    }
}

QString baseMark(int base)
{
    switch (base) {
    case 16: return QStringLiteral("(Hex)");
    case 2: return QStringLiteral("(Bin)");
    case 8: return QStringLiteral("(Oct)");
    default: return {};
    }
}

QStringList entryTapeLines(Op op, NoteKind kind, int base, const QString& entryShown, const NoteTexts& t,
                           std::int64_t items, const KeyGlyphs& g)
{
    const QString suffix = tapeSuffix(op, items, g);
    if (base != 10) {
        const QString prefix = basePrefix(base);
        // Any base other than 2, 8, 10 or 16 has no prefix and writes no tape line.
        if (prefix.isEmpty())
            return {};
        return {prefix + entryShown + suffix};
    }
    switch (kind) {
    // The function notes reach the tape only in base 10; other bases write the prefixed entry
    // alone.
    case NoteKind::Percent: return {QLatin1Char('(') + t.operand + QStringLiteral("%) ") + entryShown + suffix};
    case NoteKind::Square:
        return {QLatin1Char('(') + t.operand + g.squared + QStringLiteral(") ") + entryShown + suffix};
    case NoteKind::SquareRoot:
        return {QLatin1Char('(') + g.squareRoot + t.operand + QStringLiteral(") ") + entryShown + suffix};
    case NoteKind::Reciprocal: return {QStringLiteral("(1/") + t.operand + QStringLiteral(") ") + entryShown + suffix};
    case NoteKind::TaxAlone: return {QStringLiteral("(Tax) ") + t.operandShown + suffix};
    // Two lines, matching the two items historyNote writes for the amount with tax.
    case NoteKind::TaxAdded: return {t.operandShown + suffix, QStringLiteral("(Tax) ") + t.taxShown + suffix};
    case NoteKind::Plain: break;
    }
    return {entryShown + suffix};
}

QString itemsText(std::int64_t items) { return QStringLiteral("Items: ") + QString::number(items); }

QString totalLine(bool showItems, std::int64_t items, int base, const QString& totalShown)
{
    const QString mark = baseMark(base);
    QString lead;
    if (showItems) {
        const QString count = QLatin1Char('[') + QString::number(items) + QStringLiteral(" Items]");
        // The width of the line without padding: mark, blank, total and " =" plus the count. E.g.
        // "[3 Items]" (9), no mark, total "12.50" (5): width 17, 13 blanks, 30 characters; at 30
        // or more a single blank.
        const qsizetype width = mark.size() + count.size() + totalShown.size() + 3;
        lead = count + QString(width < 30 ? 30 - width : 1, QLatin1Char(' '));
    }
    return lead + mark + QLatin1Char(' ') + totalShown + QStringLiteral(" =");
}

QString statusText(const QString& prefix, const QString& valueShown, int base)
{
    const QString mark = baseMark(base);
    // In base 10 the mark is empty, so no trailing blank is added.
    return prefix + valueShown + (mark.isEmpty() ? QString() : QLatin1Char(' ') + mark);
}

BigNumber apply(Op op, const BigNumber& total, const BigNumber& entry)
{
    switch (op) {
    case Op::Plus: return total + entry;
    case Op::Minus: return total - entry;
    case Op::Multiply: return total * entry;
    case Op::Divide: return total / entry;
    }
    // Reached only for a value outside the enumerators: the total stays unchanged.
    return total;
}

bool acceptKeyPress(std::int64_t& lastAccepted, std::int64_t nowMicros)
{
    // Skipping the test before the first press avoids subtracting INT64_MIN, which would overflow.
    if (lastAccepted != kNeverAccepted) {
        const std::int64_t since = nowMicros - lastAccepted;
        // E.g. last accepted 1,000,000, now 1,100,000: 100,000 is under the guard, so the press is
        // dropped and lastAccepted stays, and a press at 1,160,000 is accepted.
        if (since >= 0 && since < kKeyGuardMicros)
            return false;
    }
    lastAccepted = nowMicros;
    return true;
}

}   // namespace Operators
