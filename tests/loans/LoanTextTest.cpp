// The loan window's money and percent text and reading it back, with the
// usual symbols and with "€ . ,"; the caret after a typed point.

#include "loans/LoanText.h"

#include "calc/LoanTestInputs.h"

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
        EXPECT_EQ(LoanText::format(LoanTest::decimal(r.value), r.percent, r.symbols), text) << r.value;
        EXPECT_EQ(LoanText::read(text, r.symbols), LoanTest::decimal(r.shown)) << r.text;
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
        EXPECT_EQ(LoanText::read(QString::fromUtf8(text), symbols), LoanTest::decimal(value)) << text;
}

// Every digit of a long number is read, none through a double: more
// digits than a double holds, and numbers beyond its range.
TEST(LoanText, ReadsEveryDigit)
{
    const QString beyond = QStringLiteral("1") + QString(399, QLatin1Char('0'));
    EXPECT_EQ(LoanText::read(QStringLiteral("$22,400,006,442,544,107.63"), kUs).toString(), "22400006442544107.63");
    EXPECT_EQ(LoanText::read(beyond, kUs), BigNumber(10).pow(399));
    EXPECT_EQ(LoanText::read(QStringLiteral("\u20AC") + beyond + QStringLiteral(",5"), kEuro).toString(),
              BigNumber::fromString(beyond + QStringLiteral(".5")).toString());
    EXPECT_TRUE(LoanText::isTooLarge(beyond, kUs));
    EXPECT_FALSE(LoanText::isTooLarge(QStringLiteral("1") + QString(300, QLatin1Char('0')), kUs));
    EXPECT_FALSE(LoanText::isTooLarge(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + "1", kUs));
    // Written again with every digit, no double in between.
    EXPECT_EQ(LoanText::format(LoanText::read(QStringLiteral("12345678901234567890.125"), kUs), false, kUs),
              "$12,345,678,901,234,567,890.13");
}

struct TypedRow {
    const char* what;
    NumberSymbols symbols;
    const char* before;   // the field's text before the edit
    const char* after;    // and after it, the caret at `cursor`
    int cursor;
    const char* expected;
    int expectedCursor;
};

// A "." the user types is the decimal symbol, whatever the grouping
// symbol; what was in the field before stays as it was.
TEST(LoanText, TypedPointIsTheDecimalSymbolAndNothingElseChanges)
{
    const NumberSymbols comma{",", " ", "$"};
    const NumberSymbols colons{"::", " ", "$"};
    const TypedRow rows[] = {
        {"typed at the end", comma, "12", "12.", 3, "12,", 3},
        {"typed in the middle", comma, "12,5", "1.2,5", 2, "1,2,5", 2},
        {"a longer symbol moves the caret on", colons, "15", "1.5", 2, "1::5", 3},
        {"\".\" groups, but typed it is the point", kEuro, "12", "12.", 3, "12,", 3},
        {"the point itself", kUs, "12", "12.", 3, "12.", 3},
        {"typed over a selection", kEuro, "\u20AC2.000,00", "5.", 2, "5,", 2},
        {"pasted", kEuro, "", "20000.50", 8, "20000,50", 8},
        {"pasted in the user's symbols", kEuro, "", "20.000,50", 9, "20.000,50", 9},
        {"a digit after a written amount", kEuro, "\u20AC2.000,00", "\u20AC2.000,005", 10, "\u20AC2.000,005", 10},
        {"a digit among grouping marks", kEuro, "\u20AC2.000,00", "\u20AC2.0900,00", 5, "\u20AC2.0900,00", 5},
        {"beside a grouping mark, the typed one", kEuro, "\u20AC2.000,00", "\u20AC2..000,00", 4, "\u20AC2.,000,00", 4},
        {"before a grouping mark", kEuro, "\u20AC2.000,00", "\u20AC.2.000,00", 2, "\u20AC,2.000,00", 2},
        {"deleted", kEuro, "\u20AC2.000,00", "\u20AC2000,00", 2, "\u20AC2000,00", 2},
        {"a rate", kEuro, "7", "7.", 2, "7,", 2},
    };
    for (const TypedRow& r : rows) {
        const LoanText::Typed t =
            LoanText::typed(QString::fromUtf8(r.before), QString::fromUtf8(r.after), r.cursor, r.symbols);
        EXPECT_EQ(t.text, QString::fromUtf8(r.expected)) << r.what;
        EXPECT_EQ(t.cursor, r.expectedCursor) << r.what;
    }
}

// Typed key by key into a field the program wrote, and into an empty one.
TEST(LoanText, TypingAnAmountKeyByKey)
{
    for (const char* start : {"", "\u20AC2.000,00"}) {
        QString text = QString::fromUtf8(start);
        int cursor = int(text.size());
        for (const QChar c : QStringLiteral("20000.50")) {
            const QString before = text;
            text.insert(cursor, c);
            const LoanText::Typed t = LoanText::typed(before, text, cursor + 1, kEuro);
            text = t.text;
            cursor = t.cursor;
        }
        EXPECT_EQ(text, QString::fromUtf8(start) + QStringLiteral("20000,50")) << start;
        if (QString::fromUtf8(start).isEmpty()) {
            EXPECT_EQ(LoanText::format(LoanText::read(text, kEuro), false, kEuro), "\u20AC20.000,50");
        }
    }
}

// Typed key by key, as the window keeps the places of the typed points
// from one key to the next: once the decimal symbol itself is typed, the
// "." typed before it in the same number were grouping marks.
TEST(LoanText, TheDecimalSymbolTypedAfterPointsMakesThemGroupingMarks)
{
    const NumberSymbols blank{",", " ", "$"};
    const struct {
        NumberSymbols symbols;
        const char* start;
        const char* keys;
        const char* text;
        const char* value;
    } rows[] = {
        {kEuro, "", "1.234,56", "1.234,56", "1234.56"},
        {kEuro, "", "1.234.567,89", "1.234.567,89", "1234567.89"},
        {kEuro, "", "20000.50", "20000,50", "20000.5"},
        {kEuro, "", "1.234.5", "1,234,5", "1.234"},
        {kEuro, "", "12,5", "12,5", "12.5"},
        {blank, "", "1.234,56", "1.234,56", "1234.56"},
        // A written amount's decimal symbol was not typed as ".".
        {kEuro, "\u20AC2.000,00", ",5", "\u20AC2.000,00,5", "2000"},
        {kUs, "", "1.5", "1.5", "1.5"},
    };
    for (const auto& r : rows) {
        QString text = QString::fromUtf8(r.start);
        int cursor = int(text.size());
        QList<qsizetype> points;
        for (const QChar c : QString::fromUtf8(r.keys)) {
            const QString before = text;
            text.insert(cursor, c);
            const LoanText::Typed t = LoanText::typed(before, text, cursor + 1, r.symbols, points);
            text = t.text;
            cursor = t.cursor;
            points = t.typedPoints;
        }
        EXPECT_EQ(text, QString::fromUtf8(r.text)) << r.keys;
        EXPECT_EQ(cursor, text.size()) << r.keys;
        EXPECT_EQ(LoanText::read(text, r.symbols).toString(), r.value) << r.keys;
    }
}

// A number holding the decimal symbol twice reads as two numbers; it is
// kept as typed through a change of the symbols, still reading two ways.
TEST(LoanText, TwoDecimalSymbolsReadTwoWays)
{
    const std::tuple<NumberSymbols, const char*, bool> rows[] = {
        {kEuro, "1,234,56", true}, {kEuro, "\u20AC1.234,56", false}, {kEuro, "1.234,56", false},
        {kEuro, "1,5,", false},    {kEuro, "2.,000,00", true},       {kUs, "1.2.3", true},
        {kUs, "$1,234.56", false}, {kUs, "7.2500%", false},          {kUs, "", false},
        {kUs, "abc", false},
    };
    for (const auto& [symbols, text, twoWays] : rows)
        EXPECT_EQ(LoanText::readsTwoWays(QString::fromUtf8(text), symbols), twoWays) << text;

    const QString rewritten = LoanText::rewritten(QStringLiteral("1,234,56"), LoanText::Form::Money, kEuro, kUs);
    EXPECT_EQ(rewritten, "1.234.56");
    EXPECT_TRUE(LoanText::readsTwoWays(rewritten, kUs));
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
        EXPECT_EQ(LoanText::read(after, r.after), LoanText::read(text, r.before)) << r.text;
    }
    // A number beyond a double keeps every digit, as it was typed.
    const QString beyond = QStringLiteral("1") + QString(399, QLatin1Char('0'));
    for (const Form form : {Form::Money, Form::Percent}) {
        EXPECT_EQ(LoanText::rewritten(beyond + QStringLiteral(".5"), form, kUs, kEuro), beyond + QStringLiteral(",5"));
        EXPECT_EQ(LoanText::rewritten(QStringLiteral("$") + beyond, form, kUs, kEuro), beyond);
    }
    EXPECT_TRUE(LoanText::isWritten(QStringLiteral("$1,234.50"), Form::Money, kUs));
    EXPECT_TRUE(LoanText::isWritten(QStringLiteral("$22,400,006,442,544,107.63"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("$1,23.45"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("Multiple Loans Selected"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QStringLiteral("360"), Form::Money, kUs));
    EXPECT_FALSE(LoanText::isWritten(QString(), Form::Money, kUs));
}

}   // namespace
