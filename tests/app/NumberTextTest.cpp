// Number text in the user's symbols: one table per function, each over the
// usual symbol sets and currency symbols of more than one character.

#include "app/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The braces give decimal, grouping and currency; show prints them in reverse order.
const NumberSymbols kUs{".", ",", "$"};
const NumberSymbols kEuro{",", ".", "\u20AC"};
const NumberSymbols kReal{",", ".", "R$"};
const NumberSymbols kKrone{",", ".", "kr."};
// Uses a point as the decimal with a currency that itself contains a point.
const NumberSymbols kKronePoint{".", ",", "kr."};
// Groups with a space.
const NumberSymbols kBlank{",", " ", "$"};

// Prints currency, grouping and decimal for failure messages.
std::string show(const NumberSymbols& s) { return (s.currency + " " + s.grouping + " " + s.decimal).toStdString(); }

}   // namespace

// Drops the currency symbol in any case, along with every grouping symbol and space, and turns the
// decimal symbol into "."; "%", letters and hex digits stay, and empty text stays empty.
TEST(NumberText, UnformatGivesAPlainNumberText)
{
    struct Case {
        NumberSymbols symbols;
        QString text, expected;
    };
    const Case cases[] = {
        {kUs, "$1,234,567.89", "1234567.89"},
        {kUs, "$-1,234.50", "-1234.50"},
        {kUs, "$.50", ".50"},
        {kUs, "$ 12.50", "12.50"},
        {kUs, "1 234", "1234"},
        {kUs, "7.2500%", "7.2500%"},
        {kUs, "1,5", "15"},   // "," is grouping here
        {kUs, "12abc", "12abc"},
        {kUs, "7FFF FFFF", "7FFFFFFF"},
        {kEuro, "\u20AC1.234.567,89", "1234567.89"},
        {kEuro, "7,2500%", "7.2500%"},
        {kEuro, "1.5", "15"},
        {kEuro, "1,5", "1.5"},
        {kEuro, "$12", "12"},               // a stray dollar sign always goes
        {kReal, "R$1.234,56", "1234.56"},   // the currency symbol goes whole, before its "$"
        {kReal, "r$5", "5"},
        {kKrone, "kr.1.234,50", "1234.50"},   // ... and before its "."
        {kKrone, "KR.12", "12"},
        {kKronePoint, "kr.12.50", "12.50"},
        {kBlank, "1 234,5", "1234.5"},
        {{"$", ",", "\u20AC"}, "12$5", "12.5"},   // a decimal "$" stays the point
        {{".", ",", ""}, "1,234", "1234"},
        {kUs, "", ""},
    };
    // Failure messages name the text and the symbols in use.
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::unformat(c.text, c.symbols), c.expected)
            << c.text.toStdString() << " with " << show(c.symbols);
}

// Reads the number at the start of the unformatted text and stops at anything else. "1e5" gives 1
// because no exponent is read, "1,2,3" in kEuro stops at the second comma to give 1.2, and "-",
// "." or text without digits give 0.
TEST(NumberText, ToDoubleReadsTheNumberAtTheStart)
{
    struct Case {
        NumberSymbols symbols;
        QString text;
        double expected;
    };
    const Case cases[] = {
        {kUs, "$1,234,567.89", 1234567.89},
        {kUs, "7.2500%", 7.25},
        {kUs, "$-1,234.50", -1234.5},
        {kUs, "$.50", 0.5},
        {kUs, "1 234", 1234},
        {kUs, "12abc", 12},
        {kUs, "abc", 0},
        {kUs, "", 0},
        {kUs, "-", 0},
        {kUs, ".", 0},
        {kUs, "1,5", 15},
        {kUs, "007", 7},
        {kUs, "1e5", 1},
        {kEuro, "\u20AC1.234.567,89", 1234567.89},
        {kEuro, "7,2500%", 7.25},
        {kEuro, "1.5", 15},
        {kEuro, "1,5", 1.5},
        {kEuro, "1,2,3", 1.2},
        {kReal, "R$1.234,56", 1234.56},
        {kKrone, "kr.-1.234,50", -1234.5},
        {kBlank, "1 234,5", 1234.5},
        {{".", ".", "$"}, "1.5", 15},   // a grouping symbol equal to the point swallows it
    };
    // EXPECT_DOUBLE_EQ allows four units in the last place, so 1234567.89 need not come back bit
    // for bit.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumberText::toDouble(c.text, c.symbols), c.expected)
            << c.text.toStdString() << " with " << show(c.symbols);
}

// A number beyond a double reads as 0; isTooLarge tells it from a real 0.
TEST(NumberText, TooLargeForADouble)
{
    // Four hundred zeros after a 1 go past the largest double; tiny only falls toward zero and is
    // not too large.
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    const struct {
        QString text;
        NumberSymbols symbols;
        bool tooLarge;
    } rows[] = {
        {huge, kUs, true},
        {QStringLiteral("-") + huge + QStringLiteral(".5 ft"), kUs, true},
        {QStringLiteral("$1,") + QString(400, QLatin1Char('9')), kUs, true},
        {QStringLiteral("1.") + QString(400, QLatin1Char('0')), kEuro, true},   // "." groups here
        {QStringLiteral("1") + QString(308, QLatin1Char('0')), kUs, false},     // 1e308 still fits
        {tiny, kUs, false},
        {QStringLiteral("1234.5"), kUs, false},
        {QStringLiteral("abc"), kUs, false},
        {QString(), kUs, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(NumberText::isTooLarge(r.text, r.symbols), r.tooLarge) << r.text.left(12).toStdString();
        if (r.tooLarge) {
            EXPECT_EQ(NumberText::toDouble(r.text, r.symbols), 0.0);
        }
    }
    // leadingNumber gives the unformatted number text at the start, or empty text when there is
    // none.
    EXPECT_EQ(NumberText::leadingNumber(QStringLiteral("$1,234.5 kg"), kUs), QStringLiteral("1234.5"));
    EXPECT_EQ(NumberText::leadingNumber(QStringLiteral("kg"), kUs), QString());
}

// Currency comes first, then the sign, groups of three digits and exactly two decimals rounded
// half away from zero. A zero whole part is left out, so 0.5 gives "$.50". NaN, or an amount that
// rounds to zero, shows ".00" with no sign.
TEST(NumberText, MoneyText)
{
    struct Case {
        NumberSymbols symbols;
        double value;
        QString expected;
    };
    const Case cases[] = {
        {kUs, 1234567.891, "$1,234,567.89"},
        {kUs, 1234.5, "$1,234.50"},
        {kUs, 0, "$.00"},
        {kUs, 0.5, "$.50"},
        {kUs, -1234.5, "$-1,234.50"},
        {kUs, 1234567890123.0, "$1,234,567,890,123.00"},
        {kUs, 2.675, "$2.68"},   // rounded as written, half away from zero
        {kUs, -2.675, "$-2.68"},
        {kUs, 999.995, "$1,000.00"},
        {kUs, -0.001, "$.00"},   // no sign on a zero amount
        {kUs, std::numeric_limits<double>::quiet_NaN(), "$.00"},
        {kEuro, 1234567.891, "\u20AC1.234.567,89"},
        {kReal, 1234.56, "R$1.234,56"},
        {kKrone, -1234.5, "kr.-1.234,50"},
        {kBlank, 1234.5, "$1 234,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::moneyText(c.value, c.symbols), c.expected) << c.value << " with " << show(c.symbols);
}

// Always four decimals with the decimal symbol, never grouped, then "%": 1234.5 gives "1234.5000%"
// and 0.00004 rounds to "0.0000%".
TEST(NumberText, PercentText)
{
    struct Case {
        NumberSymbols symbols;
        double value;
        QString expected;
    };
    const Case cases[] = {
        {kUs, 7.25, "7.2500%"},   {kUs, 0, "0.0000%"},        {kUs, 1234.5, "1234.5000%"},
        {kUs, -3, "-3.0000%"},    {kUs, 7.123456, "7.1235%"}, {kUs, 0.00004, "0.0000%"},
        {kEuro, 7.25, "7,2500%"}, {kReal, 12.5, "12,5000%"},  {kKronePoint, 1234.5, "1234.5000%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::percentText(c.value, c.symbols), c.expected) << c.value << " with " << show(c.symbols);
}

// Grouped, with at most four decimals, trailing zeros dropped and a zero whole part left out:
// 3.14159 gives "3.1416" and 0.5 gives ".5". Zero, or a value that rounds to zero at four places,
// shows as empty text.
TEST(NumberText, FieldText)
{
    struct Case {
        NumberSymbols symbols;
        double value;
        QString expected;
    };
    const Case cases[] = {
        {kUs, 1234.5, "1,234.5"},
        {kUs, 1234567.891, "1,234,567.891"},
        {kUs, 3.14159, "3.1416"},
        {kUs, 1.23456, "1.2346"},
        {kUs, 1234, "1,234"},
        {kUs, 0.5, ".5"},
        {kUs, 7, "7"},
        {kUs, 0, ""},
        {kUs, 0.00004, ""},
        {kUs, -2.5, "-2.5"},
        {kBlank, 1234.5, "1 234,5"},
        {kBlank, 0.5, ",5"},
        {kEuro, 1234567.891, "1.234.567,891"},
        {kReal, 3.14159, "3,1416"},
        {kKronePoint, 1234, "1,234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::fieldText(c.value, c.symbols), c.expected) << c.value << " with " << show(c.symbols);
}

TEST(NumberText, TextReadBackAndWrittenAgainStaysTheSame)
{
    struct Case {
        NumberSymbols symbols;
        QString typed, shown;
    };
    const Case fields[] = {
        {kUs, "1234.5", "1,234.5"},
        {kUs, "1.23456", "1.2346"},
        {kUs, "0.5", ".5"},
        {kUs, "007", "7"},
        {kUs, "0", ""},
        {kUs, "abc", ""},
        {kUs, "12abc", "12"},
        {kUs, "$12", "12"},
        {kUs, "1 234", "1,234"},
        {kUs, "1,234,567.891", "1,234,567.891"},
        {kBlank, "1 234 567,891", "1 234 567,891"},
        {kEuro, "1.234,5", "1.234,5"},
    };
    for (const Case& c : fields)
        EXPECT_EQ(NumberText::fieldText(NumberText::toDouble(c.typed, c.symbols), c.symbols), c.shown)
            << c.typed.toStdString() << " with " << show(c.symbols);

    // Money text read back gives the amount rounded to cents, and percent text read back is
    // written again unchanged.
    for (const NumberSymbols& s : {kUs, kEuro, kReal, kKrone, kKronePoint, kBlank}) {
        for (double v : {1234567.891, -0.5, 0.0, 42.0}) {
            const QString money = NumberText::moneyText(v, s);
            // For 1234567.891: 123456789.1 rounds to 123456789, and dividing by 100 gives
            // 1234567.89.
            EXPECT_DOUBLE_EQ(NumberText::toDouble(money, s), std::round(v * 100) / 100) << money.toStdString();
            const QString percent = NumberText::percentText(v, s);
            EXPECT_EQ(NumberText::percentText(NumberText::toDouble(percent, s), s), percent);
        }
    }
}

// Every typed "." becomes the decimal symbol unless "." is the grouping symbol; text without a
// point is unchanged.
TEST(NumberText, TypedPointBecomesTheDecimalSymbol)
{
    struct Case {
        NumberSymbols symbols;
        QString typed, expected;
    };
    const Case cases[] = {
        {kUs, "12.5", "12.5"},
        {kBlank, "12.5", "12,5"},
        {kBlank, "1.2.3", "1,2,3"},
        {kEuro, "12.5", "12.5"},   // "." groups here: it stays as typed
        {{",", "'", "CHF"}, "0.25", "0,25"},
        {kReal, "abc", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::typedText(c.typed, c.symbols), c.expected)
            << c.typed.toStdString() << " with " << show(c.symbols);
}

// Always a point and no grouping whatever the symbols, rounded half away from zero, with a leading
// zero kept and no sign on a result of zero.
TEST(NumberText, FixedTextForPatterns)
{
    struct Case {
        double value;
        int places;
        QString expected;
    };
    const Case cases[] = {
        {2.675, 2, "2.68"},  {-0.5, 1, "-0.5"},     {0.001, 2, "0.00"},
        {-0.001, 2, "0.00"}, {66.66666, 1, "66.7"}, {1234567.891, 2, "1234567.89"},
        {9.99, 1, "10.0"},   {42, 0, "42"},
    };
    // At one place -0.5 keeps its sign, since the result is not zero.
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::fixedText(c.value, c.places), c.expected) << c.value;
}
