// The loan window's money and percent text and reading it back, with the
// usual symbols and with "€ . ,"; the caret after a typed point.

#include "loans/LoanText.h"

#include <gtest/gtest.h>

namespace {

const NumberSymbols kUs{".", ",", "$"};
const NumberSymbols kEuro{",", ".", "\u20AC"};

struct Row {
    NumberSymbols symbols;
    double value;
    bool percent;
    const char* text;   // as written
    double shown;       // read back: the value as shown
};

TEST(LoanText, WrittenAndReadBackAsShown)
{
    const Row rows[] = {
        {kUs, 1234567.891, false, "$1,234,567.89", 1234567.89},
        {kUs, 1234.5, false, "$1,234.50", 1234.5},
        {kUs, 0, false, "$.00", 0},
        {kUs, 0.5, false, "$.50", 0.5},
        {kUs, -1234.5, false, "$-1,234.50", -1234.5},
        {kUs, 1234567890123.0, false, "$1,234,567,890,123.00", 1234567890123.0},
        {kUs, 1234.567, false, "$1,234.57", 1234.57},
        {kUs, 7.25, true, "7.2500%", 7.25},
        {kUs, 0, true, "0.0000%", 0},
        {kUs, 1234.5, true, "1234.5000%", 1234.5},
        {kUs, -3, true, "-3.0000%", -3},
        {kUs, 7.123456, true, "7.1235%", 7.1235},
        {kEuro, 1234567.891, false, "\u20AC1.234.567,89", 1234567.89},
        {kEuro, -1234.5, false, "\u20AC-1.234,50", -1234.5},
        {kEuro, 0.5, false, "\u20AC,50", 0.5},
        {kEuro, 7.25, true, "7,2500%", 7.25},
        {kEuro, 1234.5, true, "1234,5000%", 1234.5},
    };
    for (const Row& r : rows) {
        const QString text = LoanText::format(r.value, r.percent, r.symbols);
        EXPECT_EQ(text, QString::fromUtf8(r.text)) << r.value;
        EXPECT_DOUBLE_EQ(LoanText::read(text, r.symbols), r.shown) << r.text;
    }
}

TEST(LoanText, ReadsWhatTheUserTyped)
{
    const std::tuple<NumberSymbols, const char*, double> rows[] = {
        {kUs, "1 234", 1234},
        {kUs, "12abc", 12},
        {kUs, "abc", 0},
        {kUs, "", 0},
        {kUs, "1,5", 15},
        {kUs, "12.5%", 12.5},
        {{".", ",", "\u20AC"}, "$12", 12},
        {kEuro, "1.5", 15},
        {kEuro, "1,5", 1.5},
        {{",", ".", "R$"}, "R$1.234,56", 1234.56},
        {{".", ",", "R$"}, "R$1,234.56", 1234.56},
        {{",", ".", "kr."}, "kr.1.234,50", 1234.5},
    };
    for (const auto& [symbols, text, value] : rows)
        EXPECT_DOUBLE_EQ(LoanText::read(QString::fromUtf8(text), symbols), value) << text;
}

TEST(LoanText, TypedPointKeepsTheCaretAfterIt)
{
    const NumberSymbols comma{",", " ", "$"};
    const std::tuple<NumberSymbols, const char*, int, const char*, int> rows[] = {
        {comma, "12.", 3, "12,", 3},
        {comma, "1.2,5", 2, "1,2,5", 2},
        {{"::", " ", "$"}, "1.5", 2, "1::5", 3},   // a longer symbol moves the caret on
        {kEuro, "12.5", 4, "12.5", 4},             // "." groups here: left as typed
        {kUs, "12.5", 4, "12.5", 4},
    };
    for (const auto& [symbols, text, cursor, expected, expectedCursor] : rows) {
        const LoanText::Typed t = LoanText::typed(QString::fromUtf8(text), cursor, symbols);
        EXPECT_EQ(t.text, QString::fromUtf8(expected)) << text;
        EXPECT_EQ(t.cursor, expectedCursor) << text;
    }
}

// In a rate field a typed "." is the decimal symbol, also where it groups.
TEST(LoanText, TypedPointInARateIsAlwaysThePoint)
{
    const std::tuple<NumberSymbols, const char*, int, const char*, int> rows[] = {
        {kEuro, "7.25", 4, "7,25", 4},
        {kEuro, "12.5", 2, "12,5", 2},
        {{"::", ".", "$"}, "1.5", 2, "1::5", 3},
        {kUs, "7.25", 4, "7.25", 4},
    };
    for (const auto& [symbols, text, cursor, expected, expectedCursor] : rows) {
        const LoanText::Typed t = LoanText::typed(QString::fromUtf8(text), cursor, symbols, true);
        EXPECT_EQ(t.text, QString::fromUtf8(expected)) << text;
        EXPECT_EQ(t.cursor, expectedCursor) << text;
    }
}

// A text read in the symbols it was written in and written in new ones
// reads back as the same number.
TEST(LoanText, RewrittenInNewSymbolsKeepsTheValue)
{
    using LoanText::Form;
    const struct {
        const char* text;
        Form form;
        NumberSymbols before, after;
        const char* rewritten;
    } rows[] = {
        {"$300,000.00", Form::Money, kUs, kEuro, "€300.000,00"},
        {"$-1,234.50", Form::Money, kUs, kEuro, "€-1.234,50"},
        {"€16.900,00", Form::Money, kEuro, kUs, "$16,900.00"},
        {"1234.5", Form::Money, kUs, kEuro, "€1.234,50"},   // typed, not yet re-formatted
        {"$.00", Form::Money, kUs, kEuro, "€,00"},
        {"€,50", Form::Money, kEuro, kUs, "$.50"},
        // More digits than a double holds: every cent is kept.
        {"$22,400,006,442,544,107.63", Form::Money, kUs, kEuro, "€22.400.006.442.544.107,63"},
        {"€-9.999.999.999.999.999,99", Form::Money, kEuro, kUs, "$-9,999,999,999,999,999.99"},
        {"7.2500%", Form::Percent, kUs, kEuro, "7,2500%"},
        {"80000.0000%", Form::Percent, kUs, kEuro, "80000,0000%"},
        {"360", Form::Plain, kUs, kEuro, "360"},
        {"0", Form::Plain, kUs, kEuro, "0"},
        {"2.5", Form::Plain, kUs, kEuro, "2,5"},
        {"1,200", Form::Plain, kUs, kEuro, "1200"},
        // A duration keeps every decimal it was typed with.
        {"1.99999", Form::Plain, kUs, kEuro, "1,99999"},
        {"2,33333", Form::Plain, kEuro, kUs, "2.33333"},
        {"", Form::Money, kUs, kEuro, ""},
        {"", Form::Percent, kUs, kEuro, ""},
    };
    for (const auto& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        const QString after = LoanText::rewritten(text, r.form, r.before, r.after);
        EXPECT_EQ(after, QString::fromUtf8(r.rewritten)) << r.text;
        EXPECT_DOUBLE_EQ(LoanText::read(after, r.after), LoanText::read(text, r.before)) << r.text;
    }
    EXPECT_TRUE(LoanText::isWritten(QStringLiteral("$1,234.50"), Form::Money, kUs));
    EXPECT_TRUE(LoanText::isWritten(QStringLiteral("$22,400,006,442,544,107.63"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("$1,23.45"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("Multiple Loans Selected"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("360"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QString(), Form::Money, kUs));
}

}   // namespace
