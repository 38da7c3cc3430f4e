// The one rule for the decimal, grouping and currency symbols.

#include "app/SymbolRule.h"

#include <gtest/gtest.h>

namespace {

using SymbolRule::Field;
using SymbolRule::Problem;

TEST(SymbolRule, FindsTheFirstProblem)
{
    const struct {
        const char* decimal;
        const char* thousands;
        const char* currency;
        Problem problem;
        Field field;
    } rows[] = {
        {".", ",", "$", Problem::None, Field::Decimal},
        {",", "\u202F", "\u20AC", Problem::None, Field::Decimal},   // the narrow no-break blank of French
        {",", " ", "kr.", Problem::None, Field::Decimal},           // a blank groups
        {".", "", "", Problem::None, Field::Decimal},               // no grouping, no currency
        {",", ".", "lei", Problem::None, Field::Decimal},
        {".", ",", "R$", Problem::None, Field::Decimal},
        {".", "'", "CHF", Problem::None, Field::Decimal},
        {".", ",", "F CFA", Problem::CurrencyInNumbers, Field::Currency},   // F, C and A are hex digits
        {".", ",", "e+", Problem::CurrencyInNumbers, Field::Currency},
        {".", ",", "E", Problem::CurrencyInNumbers, Field::Currency},
        {".", ",", "-", Problem::CurrencyInNumbers, Field::Currency},
        {".", ",", "1.5", Problem::CurrencyInNumbers, Field::Currency},
        {".", "'", "'", Problem::Equal, Field::Currency},
        {".", ",", "XAUXAU", Problem::TooLong, Field::Currency},
        {"+", ",", "$", Problem::NumberCharacter, Field::Decimal},
        {"e", ",", "$", Problem::NumberCharacter, Field::Decimal},
        {".", "*", "$", Problem::NumberCharacter, Field::Thousands},
        {".", "^", "$", Problem::NumberCharacter, Field::Thousands},
        {".", "7", "$", Problem::NumberCharacter, Field::Thousands},
        {" ", ",", "$", Problem::BlankDecimal, Field::Decimal},
        {"", ",", "$", Problem::EmptyDecimal, Field::Decimal},
        {"..", ",", "$", Problem::TooLong, Field::Decimal},
        {".", ",,", "$", Problem::TooLong, Field::Thousands},
        {"x", "X", "$", Problem::Equal, Field::Thousands},   // the grouping is taken out in either case
    };
    for (const auto& r : rows) {
        const SymbolRule::Finding f = SymbolRule::check(
            {QString::fromUtf8(r.decimal), QString::fromUtf8(r.thousands), QString::fromUtf8(r.currency)});
        EXPECT_EQ(f.problem, r.problem) << r.decimal << "|" << r.thousands << "|" << r.currency;
        if (r.problem != Problem::None) {
            EXPECT_EQ(f.field, r.field) << r.decimal << "|" << r.thousands << "|" << r.currency;
        }
    }
}

TEST(SymbolRule, EveryCharacterOfANumbersTextIsANumberCharacter)
{
    for (char32_t c : U"0123456789ABCDEFabcdef-+*^\u0663") {
        if (c) {
            EXPECT_TRUE(SymbolRule::isNumberCharacter(c)) << char(c);
        }
    }
    for (char32_t c : U"$.,' GgXz\u20AC") {
        if (c) {
            EXPECT_FALSE(SymbolRule::isNumberCharacter(c)) << char(c);
        }
    }
}

// Stored symbols at start-up: what breaks the rule takes the locale's.
TEST(SymbolRule, StoredSymbolsThatBreakTheRuleTakeTheLocales)
{
    const QLocale german(QLocale::German, QLocale::Germany);   // "," "." and the euro sign
    const QString euro = german.currencySymbol();
    const QString million(1'000'000, QLatin1Char('.'));
    const struct {
        QString decimal, thousands, currency;
        QString wantDecimal, wantThousands, wantCurrency;
    } rows[] = {
        {".", ",", "$", ".", ",", "$"},
        {"'", " ", "CHF", "'", " ", "CHF"},
        {".", "", "", ".", "", ""},      // no grouping, no currency stay so
        {"", ",", "$", ",", ".", "$"},   // the locale's decimal would equal the grouping
        {".", ".", "$", ",", ".", "$"},
        {"5", ",", "$", ",", ".", "$"},
        {"+", ",", "$", ",", ".", "$"},   // "1.5e+200" would read as "1+5"
        {"E", ",", "$", ",", ".", "$"},
        {".", "-", "$", ",", ".", "$"},
        {".", million, "$", ",", ".", "$"},   // the locale's grouping equals the decimal: both the locale's
        {".", ",", "e+", ".", ",", euro},     // "1.5e+200" would read as 1.52
        {".", ",", "-", ".", ",", euro},
        {".", ",", ".", ".", ",", euro},
        {",", ".", "\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC", ",", ".", euro},
        {"\u20AC", ",", "\u20AC", "\u20AC", ",", ""},   // the locale's own clashes as well
    };
    for (const auto& r : rows) {
        const SymbolRule::Symbols got = SymbolRule::repaired({r.decimal, r.thousands, r.currency}, german);
        EXPECT_EQ(got, (SymbolRule::Symbols{r.wantDecimal, r.wantThousands, r.wantCurrency}))
            << r.decimal.left(5).toStdString() << "|" << r.thousands.left(5).toStdString() << "|"
            << r.currency.toStdString();
        EXPECT_TRUE(SymbolRule::check(got).ok());
    }
}

}   // namespace
