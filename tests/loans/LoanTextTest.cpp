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

}  // namespace
