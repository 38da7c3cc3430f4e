/*
 * Maps typed key text to an on-screen key. press() applies the laptop ten-key map and upper-cases
 * the text. It then checks the control characters, then digits and letters gated by the base, the
 * decimal symbol, the operators and the base-10 letter functions. release() uses the same text but
 * ignores base and modifiers, and returns every key a press could have shown down; rowTarget gives
 * the base-independent name both share.
 */
#include "mainwindow/shell/KeyRoute.h"

namespace KeyRoute {

QString laptopMap(const QString& key, bool laptop10Key)
{
    // With the mode off the text comes back as typed, not upper-cased; both callers upper-case it
    // afterwards.
    if (!laptop10Key)
        return key;
    // Upper-casing first lets lower-case m j k l u i o p match the table.
    const QString k = key.toUpper();
    // clang-format off
    static const struct { char from; char to; } map[] = {
        {'M', '0'}, {'J', '1'}, {'K', '2'}, {'L', '3'}, {'U', '4'}, {'I', '5'},
        {'O', '6'}, {'0', '/'}, {'/', '+'}, {';', '-'}, {'P', '*'},
    };
    // clang-format on
    if (k.size() == 1)
        for (const auto& m : map)
            if (k[0] == QLatin1Char(m.from))
                return QString(QLatin1Char(m.to));
    // Text of more than one character, or one not in the table, comes back upper-cased: "m" gives
    // "0", "x" gives "X".
    return k;
}

namespace {

// Fields follow Press's order: target, look, click, refocus.
Press lookAndClick(Target t) { return {t, true, true, true}; }

// Clicks without the pressed look; used for Copy and Paste.
Press clickOnly(Target t) { return {t, false, true, true}; }

// An operator: no pressed look while Control or Command is held.
Press operatorPress(Target t, const State& s) { return {t, !s.commandHeld, true, true}; }

// What a key text names, whatever the state (the release side).
Target rowTarget(const QString& k, const State& s)
{
    // Text of more than one character can only be a decimal symbol longer than one character.
    if (k.size() != 1)
        return k == s.decimal ? Target::Dot : Target::None;
    const QChar c = k[0];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return Target(int(Target::Digit0) + (c.unicode() - '0'));
    if (c == kBackspace)
        return Target::Del;
    if (c == kUpArrow)
        return Target::Feed;
    if (c == QLatin1Char(' '))
        return Target::SWStartStop;
    if (c == QLatin1Char('+'))
        return Target::Plus;
    if (c == QLatin1Char('-'))
        return Target::Minus;
    if (c == QLatin1Char('*'))
        return Target::Multiply;
    if (c == QLatin1Char('/'))
        return Target::Divide;
    if (c == kEnter || c == kReturn)
        return Target::Equals;
    // Either the current one-character decimal symbol or '.' names Dot, whatever the symbol is.
    if (k == s.decimal || c == QLatin1Char('.'))
        return Target::Dot;
    return Target::None;
}

}   // namespace

Press press(const QString& typed, const State& s)
{
    const QString k = laptopMap(typed, s.laptop10Key).toUpper();
    // Empty text presses nothing; this check has to come before k[0] is read.
    if (k.isEmpty())
        return {};
    const QChar c = k[0];
    // Change sign shows the look and clicks but does not refocus; help does none of the three.
    if (c == kChangeSign)
        return {Target::PosNeg, true, true, false};
    if (c == kHelp)
        return {Target::Help, false, false, false};

    if (k.size() == 1) {
        const char a = c.toLatin1();
        switch (a) {
        case '0':
        // 0 and 1 are valid in every base.
        case '1': return lookAndClick(rowTarget(k, s));
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        // 2 to 7 are refused only in binary, so octal keeps them; 8 and 9 need base 10 or 16.
        case '7': return s.base != 2 ? lookAndClick(rowTarget(k, s)) : Press{};
        case '8':
        case '9': return s.base > 8 ? lookAndClick(rowTarget(k, s)) : Press{};
        case 'A': return s.base == 16 ? lookAndClick(Target::Inv_A) : Press{};
        case 'B': return s.base == 16 ? lookAndClick(Target::Per_B) : Press{};
        case 'C':
            // With Control or Command held, C copies in any base, before the hexadecimal check.
            if (s.commandHeld)
                return clickOnly(Target::Copy);
            return s.base == 16 ? lookAndClick(Target::Chg_C) : Press{};
        case 'D': return s.base == 16 ? lookAndClick(Target::Tax_D) : Press{};
        case 'E': return s.base == 16 ? lookAndClick(Target::SqRt_E) : Press{};
        case 'F': return s.base == 16 ? lookAndClick(Target::Sq_F) : Press{};
        default: break;
        }
        if (c == kBackspace)
            return lookAndClick(Target::Del);
        if (c == kEscape)
            return lookAndClick(s.shiftHeld ? Target::CT : Target::AC);
    }
    // Checked before the length test, so a decimal symbol longer than one character still reaches
    // Dot; the point is taken only in base 10.
    if (k == s.decimal || k == QLatin1String("."))
        return s.base == 10 ? lookAndClick(Target::Dot) : Press{};
    if (k.size() != 1)
        return {};
    switch (c.toLatin1()) {
    case '+': return operatorPress(Target::Plus, s);
    case '-': return operatorPress(Target::Minus, s);
    case '*': return operatorPress(Target::Multiply, s);
    case '/': return operatorPress(Target::Divide, s);
    // With equalIsPlus set, '=' acts as the plus key, including the modifier rule for its look.
    case '=': return s.equalIsPlus ? operatorPress(Target::Plus, s) : lookAndClick(Target::Equals);
    case '%': return s.base == 10 ? lookAndClick(Target::Per_B) : Press{};
    // In base 10 the letters R T G Q W and % reach the same six keys that A to F reach in
    // hexadecimal.
    case 'R': return s.base == 10 ? lookAndClick(Target::Inv_A) : Press{};
    case 'T': return s.base == 10 ? lookAndClick(Target::Tax_D) : Press{};
    case 'G': return s.base == 10 ? lookAndClick(Target::Chg_C) : Press{};
    case 'Q': return s.base == 10 ? lookAndClick(Target::Sq_F) : Press{};
    case 'W': return s.base == 10 ? lookAndClick(Target::SqRt_E) : Press{};
    case ' ': return lookAndClick(Target::SWStartStop);
    case 'V': return s.commandHeld ? clickOnly(Target::Paste) : Press{};
    default: break;
    }
    if (c == kEnter || c == kReturn)
        return operatorPress(Target::Equals, s);
    if (c == kUpArrow)
        return lookAndClick(Target::Feed);
    return {};
}

// Nothing here depends on base or modifiers, so a release takes the look off even if these changed
// between key-down and key-up.
QList<Target> release(const QString& typed, const State& s)
{
    const QString k = laptopMap(typed, s.laptop10Key).toUpper();
    if (k.isEmpty())
        return {};
    const QChar c = k[0];
    if (c == kChangeSign)
        return {Target::PosNeg};
    if (k.size() == 1) {
        switch (c.toLatin1()) {
        case 'A': return {Target::Inv_A};
        case 'B': return {Target::Per_B};
        case 'C': return {Target::Chg_C};
        case 'D': return {Target::Tax_D};
        case 'E': return {Target::SqRt_E};
        case 'F': return {Target::Sq_F};
        case '%': return {Target::Per_B};
        case 'R': return {Target::Inv_A};
        case 'T': return {Target::Tax_D};
        case 'G': return {Target::Chg_C};
        case 'Q': return {Target::Sq_F};
        case 'W': return {Target::SqRt_E};
        // The look goes off whichever of the two keys the press chose.
        case '=': return {Target::Plus, Target::Equals};
        default: break;
        }
        if (c == kEscape)
            return {Target::AC, Target::CT};
    }
    // Everything else goes to rowTarget: digits, Del, Feed, space, the operators, Enter and the
    // decimal symbol.
    const Target t = rowTarget(k, s);
    if (t == Target::None)
        return {};
    return {t};
}

}   // namespace KeyRoute
