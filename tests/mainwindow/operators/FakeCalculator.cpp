/*
 * Runs the operator engine against plain fields in place of a window, implementing each host
 * callback by storing what the engine would show. run splits a key script on blanks and moves the
 * clock one second before each token. It then sends operator, equals, clear and sign tokens to the
 * engine and finds the other engine keys through a table of member pointers. Any other token is
 * typed one character at a time through typeKey, which builds the entry with the real display
 * formatter. format and typeKey copy the base, and format also copies the decimals, from
 * keySettings into formatSettings on every call, so settings changed by a test take effect at
 * once.
 */
#include "FakeCalculator.h"

#include "app/Globals.h"
#include "mainwindow/entry/DisplayText.h"

using Operators::Op;

void FakeCalculator::setDisplayText(const QString& text)
{
    display = text;
    // Clearing the message makes displayError false again, because that check needs the display to
    // equal a non-empty errorMessage.
    errorMessage.clear();
}

void FakeCalculator::showDisplayError(const QString& message)
{
    display = message;
    // Both fields get the same text so that displayError reports true until the next
    // setDisplayText.
    errorMessage = message;
}

QString FakeCalculator::cleanedDisplay() const
{
    // The symbols are read on every call, so a test that changes them after construction sees them
    // used at once.
    const NumberSymbols symbols = keySettings.program.numberSymbols();
    return DisplayText::LCDTextCleaned(display, symbols.decimal, symbols.grouping, symbols.currency);
}

QString FakeCalculator::format(const QString& value, int formatCode, bool grouping, bool rounding)
{
    // Copied on each call because tests set keySettings only, and the formatter reads
    // formatSettings.
    formatSettings.decimalsCode = keySettings.decimalsCode;
    formatSettings.base = keySettings.base;
    return DisplayFormatter::format(value, QString(), formatCode, grouping, rounding, formatSettings);
}

void FakeCalculator::tape(const QString& line, const QString& colour) { rows += Globals::tapeRows(line, colour); }

void FakeCalculator::pressOperator(Op op, bool fromUser) { engine.operatorKey(op, fromUser, nowMicros); }

// Digit entry as the display's entry rules have it, reduced to what the
// operator tests need: a total starts a new calculation, a first key starts
// a new entry, the formatter appends the key.
void FakeCalculator::typeKey(const QString& key)
{
    // A digit after a total starts a new calculation, so "5 + 3 = 4" begins again from 4.
    if (Operators::isClosed(engine.history()))
        engine.newCalculation();
    // With ce off the display is emptied first, so the key begins a new entry instead of appending
    // to the shown value.
    if (!ce) {
        ce = true;
        setDisplayText(QString());
    }
    formatSettings.base = keySettings.base;
    setDisplayText(DisplayFormatter::format(cleanedDisplay(), key, key == QStringLiteral(".") ? 0 : -1, true, true,
                                            formatSettings));
}

namespace {

// The engine's keys that take no argument, by their key-script names.
void (Operators::OperatorEngine::*namedKey(const QString& token))()
{
    using E = Operators::OperatorEngine;
    // Looked up linearly; nullptr for an unknown name lets run fall back to typing the token as
    // digits, e.g. "FF" in base 16.
    const std::pair<const char*, void (E::*)()> keys[] = {
        {"%", &E::percentKey},         {"1/x", &E::reciprocalKey},  {"SqRt", &E::squareRootKey},
        {"Sq", &E::squareKey},         {"Tax", &E::taxKey},         {"Chg", &E::changeKey},
        {"MC", &E::memoryClearKey},    {"MR", &E::memoryRecallKey}, {"M+", &E::memoryAddKey},
        {"M-", &E::memorySubtractKey},
    };
    for (const auto& [name, key] : keys) {
        if (token == QLatin1String(name))
            return key;
    }
    return nullptr;
}

}   // namespace

void FakeCalculator::run(const QString& script)
{
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // One second per token keeps consecutive user presses far outside the engine's key guard
        // window.
        nowMicros += 1'000'000;
        if (token == QStringLiteral("+"))
            pressOperator(Op::Plus, true);
        else if (token == QStringLiteral("-"))
            pressOperator(Op::Minus, true);
        else if (token == QStringLiteral("*"))
            pressOperator(Op::Multiply, true);
        else if (token == QStringLiteral("/"))
            pressOperator(Op::Divide, true);
        else if (token == QStringLiteral("="))
            engine.equalsKey();
        else if (token == QStringLiteral("AC"))
            engine.clearKey();
        else if (token == QStringLiteral("+/-"))
            engine.signKey();
        else if (void(Operators::OperatorEngine::*key)() = namedKey(token))
            (engine.*key)();
        else
            for (QChar c : token)
                typeKey(QString(c));
    }
}
