/*
 * Checks and repairs the three number symbols against one rule. Private helpers test a single
 * symbol, check runs them in a fixed order and reports the first failure with the field to
 * correct, and repaired replaces only what fails with the locale's symbols. Lengths count code
 * points, and every comparison ignores letter case.
 */
#include "app/SymbolRule.h"

#include <QChar>
#include <QList>

#include <algorithm>

namespace SymbolRule {

namespace {

// Code points, not UTF-16 units: a symbol outside the Basic Multilingual Plane counts as one
// character.
int characterCount(const QString& text) { return int(text.toUcs4().size()); }

// An empty symbol equals nothing, so an empty grouping symbol and an empty currency symbol never
// clash.
bool sameSymbol(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

bool holdsNumberCharacter(const QString& symbol)
{
    const QList<uint> codePoints = symbol.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return isNumberCharacter(char32_t(c)); });
}

// Whether `c` can stand in a number's text as the program writes it: the
// characters of numbers, the point and comma, blanks, and the characters of
// the separators in force (all compared without regard to letter case, as
// the currency symbol is taken out that way).
bool canBePartOfANumber(char32_t c, const QString& decimal, const QString& thousands)
{
    if (isNumberCharacter(c) || QChar::isSpace(c) || c == U'.' || c == U',')
        return true;
    const QString one = QString::fromUcs4(&c, 1);
    return decimal.contains(one, Qt::CaseInsensitive) || thousands.contains(one, Qt::CaseInsensitive);
}

Problem separatorProblem(const QString& symbol, Field field)
{
    // Order matters: an empty decimal symbol is EmptyDecimal, while a single space passes TooLong
    // and NumberCharacter and is then BlankDecimal.
    if (field == Field::Decimal && symbol.isEmpty())
        return Problem::EmptyDecimal;
    if (characterCount(symbol) > kSeparatorLimit)
        return Problem::TooLong;
    if (holdsNumberCharacter(symbol))
        return Problem::NumberCharacter;
    if (field == Field::Decimal && symbol.trimmed().isEmpty())
        return Problem::BlankDecimal;
    return Problem::None;
}

Problem currencyProblem(const QString& currency, const QString& decimal, const QString& thousands)
{
    // Length before emptiness; an empty currency symbol passes, as nothing is taken out.
    if (characterCount(currency) > kCurrencyLimit)
        return Problem::TooLong;
    if (currency.isEmpty())
        return Problem::None;
    const QList<uint> codePoints = currency.toUcs4();
    // One character that no number's text can hold is enough: "kr." passes through "k" and "r",
    // while "e+" and "1.5" fail, as does "x" when "x" is the grouping symbol.
    const bool ownCharacter = std::any_of(codePoints.begin(), codePoints.end(),
                                          [&](uint c) { return !canBePartOfANumber(char32_t(c), decimal, thousands); });
    return ownCharacter ? Problem::None : Problem::CurrencyInNumbers;
}

}   // namespace

bool isNumberCharacter(char32_t c)
{
    // QChar::isDigit takes every Unicode decimal digit, not only 0 to 9.
    if (QChar::isDigit(c))
        return true;
    if ((c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f'))
        return true;
    return c == U'-' || c == U'+' || c == U'*' || c == U'^';
}

Finding check(const Symbols& s)
{
    if (const Problem p = separatorProblem(s.decimal, Field::Decimal); p != Problem::None)
        return {p, Field::Decimal, Field::Decimal};
    if (const Problem p = separatorProblem(s.thousands, Field::Thousands); p != Problem::None)
        return {p, Field::Thousands, Field::Thousands};
    // For Equal, the later symbol is the one to correct and the earlier one is `other`.
    if (sameSymbol(s.decimal, s.thousands))
        return {Problem::Equal, Field::Thousands, Field::Decimal};
    if (sameSymbol(s.currency, s.decimal))
        return {Problem::Equal, Field::Currency, Field::Decimal};
    if (sameSymbol(s.currency, s.thousands))
        return {Problem::Equal, Field::Currency, Field::Thousands};
    if (const Problem p = currencyProblem(s.currency, s.decimal, s.thousands); p != Problem::None)
        return {p, Field::Currency, Field::Currency};
    return {};
}

Symbols repaired(const Symbols& stored, const QLocale& locale)
{
    const QString localeDecimal = locale.decimalPoint();
    QString localeGroup = locale.groupSeparator();
    // A locale with no grouping symbol, or one equal to its decimal symbol, gets one that differs:
    // a decimal "," gives ".", anything else gives ",".
    if (localeGroup.isEmpty() || sameSymbol(localeGroup, localeDecimal))
        localeGroup = localeDecimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");

    Symbols s = stored;
    if (separatorProblem(s.decimal, Field::Decimal) != Problem::None)
        s.decimal = localeDecimal;
    if (separatorProblem(s.thousands, Field::Thousands) != Problem::None)
        s.thousands = localeGroup;
    // Separators that are each valid but the same both go back to the locale's pair, which differ
    // after the step above.
    if (sameSymbol(s.decimal, s.thousands)) {
        s.decimal = localeDecimal;
        s.thousands = localeGroup;
    }
    // The currency is checked against the separators as repaired; the locale's is tried, then
    // none, which always passes.
    if (currencyProblem(s.currency, s.decimal, s.thousands) != Problem::None)
        s.currency = locale.currencySymbol();
    if (currencyProblem(s.currency, s.decimal, s.thousands) != Problem::None)
        s.currency.clear();
    return s;
}

}   // namespace SymbolRule
