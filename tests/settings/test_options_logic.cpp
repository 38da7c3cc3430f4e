// The settings window's rules without the window: number text, the symbol
// check, loading, Default, reading the fields back and the preference list.

#include "app/PrefText.h"
#include "settings/OptionsLogic.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace OptionsLogic;

namespace {

struct NumberRow {
    const char* text;
    double number;
    int integer;
};

class ReadNumberTest : public ::testing::TestWithParam<NumberRow> {};

// Both readers get the same text: leadingNumber keeps the fraction, while readInteger cuts toward
// zero rather than rounding, so "2.9" gives 2 and "-2.9" gives -2.
TEST_P(ReadNumberTest, ReadsTheNumberAtTheStart)
{
    const NumberRow& row = GetParam();
    EXPECT_DOUBLE_EQ(PrefText::leadingNumber(QString::fromUtf8(row.text)), row.number) << row.text;
    EXPECT_EQ(readInteger(QString::fromUtf8(row.text)), row.integer) << row.text;
}

// Reading skips leading blanks and stops at the first character that cannot extend the number. So
// "  12abc" gives 12, "1.5.6" gives 1.5, and "2e" gives 2, since an exponent with no digits is
// left off. A text with no digits gives 0. "1e999" overflows a double and gives 0, not infinity,
// and "9e20" is beyond int, so the integer reading clamps to the int maximum.
INSTANTIATE_TEST_SUITE_P(Table, ReadNumberTest,
                         ::testing::Values(NumberRow{"6.875", 6.875, 6}, NumberRow{"", 0.0, 0},
                                           NumberRow{"abc", 0.0, 0}, NumberRow{".5", 0.5, 0}, NumberRow{"-1", -1.0, -1},
                                           NumberRow{"2.9", 2.9, 2}, NumberRow{"-2.9", -2.9, -2},
                                           NumberRow{"  12abc", 12.0, 12}, NumberRow{"7%", 7.0, 7},
                                           NumberRow{"1,5", 1.0, 1},   // "," is not a point here
                                           NumberRow{"1.5.6", 1.5, 1}, NumberRow{"+3", 3.0, 3},
                                           NumberRow{"2e2", 200.0, 200}, NumberRow{"2e", 2.0, 2},
                                           NumberRow{"-", 0.0, 0}, NumberRow{"1e999", 0.0, 0},   // no infinity
                                           NumberRow{"9e20", 9e20, std::numeric_limits<int>::max()}));

// numberText writes plain decimal text with no exponent: 1e20 comes out as all 21 digits and 1e-7
// as "0.0000001". Negative zero is written as "0". Each text must read back through leadingNumber
// to the same double.
TEST(NumberText, ReadsBackAsTheSameDouble)
{
    const QList<QPair<double, QString>> rows = {
        {6.875, "6.875"},
        {0.0, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(PrefText::numberText(value), text);
        // -0.0 compares equal to 0.0, so this round trip passes even though the "0" text drops the
        // sign.
        EXPECT_EQ(PrefText::leadingNumber(PrefText::numberText(value)), value);
    }
    // These values have no short exact decimal form, or a very large exponent (5e300 is written
    // out in full). They are checked only for an exact round trip, not for a fixed text.
    for (double value : {1.0 / 3.0, 123456.789, 8.875e-3, 5e300})
        EXPECT_EQ(PrefText::leadingNumber(PrefText::numberText(value)), value) << value;
}

// U+1D11E is a surrogate pair, two UTF-16 units, but characterCount counts it as one code point.
// takeSymbol keeps the typed text only when it is exactly one character, a blank included.
// Otherwise it returns the fallback: "" gives "." and the two-character "kr" gives "$".
TEST(Symbols, OneCharacterIsCountedInCodePoints)
{
    const QString clef = QString::fromUcs4(U"\U0001D11E");   // two UTF-16 units
    ASSERT_EQ(clef.size(), 2);
    EXPECT_EQ(characterCount(clef), 1);
    EXPECT_EQ(takeSymbol(clef, "$"), clef);
    EXPECT_EQ(takeSymbol(",", "."), ",");
    EXPECT_EQ(takeSymbol(" ", ","), " ");
    EXPECT_EQ(takeSymbol("", "."), ".");
    EXPECT_EQ(takeSymbol("kr", "$"), "$");
    EXPECT_EQ(takeSymbol(QString::fromUtf8("\u20AC"), "$"), QString::fromUtf8("\u20AC"));
}

// One row of the symbol table: the three typed symbols, the problem checkSymbols must report, and
// the field name the check points the user to.
struct SymbolRow {
    const char* decimal;
    const char* thousands;
    const char* currency;
    SymbolProblem problem;
    const char* first;   // the field to correct
};

class CheckSymbolsTest : public ::testing::TestWithParam<SymbolRow> {};

// Besides the problem kind, the row checks that a SymbolCheck is true only when there is no
// problem. It also checks that symbolMessage is empty exactly then and otherwise names the field
// to correct.
TEST_P(CheckSymbolsTest, RefusesSymbolsThatCouldBePartOfANumber)
{
    const SymbolRow& row = GetParam();
    const Symbols symbols{QString::fromUtf8(row.decimal), QString::fromUtf8(row.thousands),
                          QString::fromUtf8(row.currency)};
    const SymbolCheck check = checkSymbols(symbols);
    EXPECT_EQ(check.problem, row.problem);
    EXPECT_EQ(check.first, QString::fromUtf8(row.first));
    EXPECT_EQ(bool(check), row.problem == SymbolProblem::None);
    EXPECT_EQ(symbolMessage(check).isEmpty(), row.problem == SymbolProblem::None);
    if (row.problem != SymbolProblem::None) {
        EXPECT_TRUE(symbolMessage(check).contains(check.first));
    }
}

// The rows expect a blank thousands symbol and an empty currency to pass, and a blank or empty
// decimal symbol to be refused. A currency symbol of several characters is judged whole: "kr",
// "R2" and "CHF" pass, while "e+" is refused. When two symbols are equal, the later field is
// named, so a thousands symbol equal to the decimal names the thousands field and a currency equal
// to either names the currency field.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckSymbolsTest,
    ::testing::Values(SymbolRow{".", ",", "$", SymbolProblem::None, ""},
                      SymbolRow{",", ".", "$", SymbolProblem::None, ""},   // swapped
                      SymbolRow{",", " ", "\u20AC", SymbolProblem::None, ""},
                      SymbolRow{",", "", "", SymbolProblem::None, ""},      // no grouping, no currency
                      SymbolRow{".", ",", "kr", SymbolProblem::None, ""},   // a locale's longer symbol
                      SymbolRow{"5", ",", "$", SymbolProblem::NumberCharacter, "Decimal Separator"},
                      SymbolRow{".", "0", "$", SymbolProblem::NumberCharacter, "Thousands Separator"},
                      SymbolRow{".", ",", "1", SymbolProblem::CurrencyInNumbers, "Currency Symbol"},
                      // Taken out whole, a currency symbol with a letter of its own never
                      // matches a piece of a number.
                      SymbolRow{".", ",", "R2", SymbolProblem::None, ""},
                      SymbolRow{".", "\u0663", "$", SymbolProblem::NumberCharacter,
                                "Thousands Separator"},   // Arabic-Indic three
                      // The letters A to F are digits in hexadecimal.
                      SymbolRow{"a", ",", "$", SymbolProblem::NumberCharacter, "Decimal Separator"},
                      SymbolRow{".", "B", "$", SymbolProblem::NumberCharacter, "Thousands Separator"},
                      SymbolRow{".", ",", "e", SymbolProblem::CurrencyInNumbers, "Currency Symbol"},
                      SymbolRow{".", ",", "CHF", SymbolProblem::None, ""},   // never part of a number
                      SymbolRow{",", "'", "G", SymbolProblem::None, ""},
                      // A minus sign would take the sign out of every negative number read.
                      SymbolRow{".", "-", "$", SymbolProblem::NumberCharacter, "Thousands Separator"},
                      SymbolRow{"-", ",", "$", SymbolProblem::NumberCharacter, "Decimal Separator"},
                      SymbolRow{".", ",", "-", SymbolProblem::CurrencyInNumbers, "Currency Symbol"},
                      // The signs of scientific forms ("1.5e+200", "1.B4*10^14C").
                      SymbolRow{"+", ",", "$", SymbolProblem::NumberCharacter, "Decimal Separator"},
                      SymbolRow{".", "^", "$", SymbolProblem::NumberCharacter, "Thousands Separator"},
                      SymbolRow{".", ",", "+", SymbolProblem::CurrencyInNumbers, "Currency Symbol"},
                      SymbolRow{".", ",", "e+", SymbolProblem::CurrencyInNumbers, "Currency Symbol"},
                      SymbolRow{" ", ",", "$", SymbolProblem::BlankDecimal, "Decimal Separator"},
                      SymbolRow{"", ",", "$", SymbolProblem::EmptyDecimal, "Decimal Separator"},
                      SymbolRow{",", ",", "$", SymbolProblem::Equal, "Thousands Separator"},
                      SymbolRow{".", ",", ".", SymbolProblem::Equal, "Currency Symbol"},
                      SymbolRow{".", "$", "$", SymbolProblem::Equal, "Currency Symbol"}));

// fieldsFrom turns settings into field texts. The tax rate is written with the settings' own
// decimal symbol, so 6.875 under "," shows "6,875", and -1 places shows "-1". Reading those
// untouched fields over the same settings must give back equal settings.
TEST(Fields, ShowTheSettingsInForce)
{
    Settings s;
    s.arc = 9;
    s.taxRate = 6.875;
    s.symbols = {",", ".", "kr"};
    s.flDecimalPlaces = -1;
    s.bold = true;
    s.showItems = false;
    s.barOct = true;
    s.barHex = false;
    const Fields f = fieldsFrom(s);
    EXPECT_EQ(f.taxRate, "6,875");   // with the user's decimal symbol
    EXPECT_EQ(f.arc, "9");
    EXPECT_EQ(f.decimal, ",");
    EXPECT_EQ(f.thousands, ".");
    EXPECT_EQ(f.currency, "kr");
    EXPECT_EQ(f.places, "-1");
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.showItems);
    EXPECT_TRUE(f.oct);
    EXPECT_FALSE(f.hex);
    // Unchanged fields read back as the same settings.
    EXPECT_EQ(settingsFrom(f, s), s);
}

// settingsFrom reads each field over the settings in force. An empty arc and ".5" places both read
// as 0, because integer reading stops at the point. An empty or two-character separator goes
// through the one-character rule and keeps the symbol in force, while a one-character currency
// such as "£" is taken.
TEST(Fields, ReadBackOverTheSettingsInForce)
{
    Settings current;
    current.symbols = {".", ",", "$"};
    Fields f = fieldsFrom(current);
    f.arc = "";
    f.taxRate = "abc";   // no number: the rate in force stays
    f.places = ".5";
    f.decimal = "";       // keeps "."
    f.thousands = "  ";   // two characters: keeps ","
    f.currency = QString::fromUtf8("\u00A3");
    f.oct = true;
    f.rubberViews = false;
    const Settings s = settingsFrom(f, current);
    EXPECT_EQ(s.arc, 0);
    EXPECT_EQ(s.taxRate, 0.0);
    EXPECT_EQ(s.flDecimalPlaces, 0);
    EXPECT_EQ(s.symbols, (Symbols{".", ",", QString::fromUtf8("\u00A3")}));
    EXPECT_TRUE(s.barOct);
    EXPECT_FALSE(s.rubberViews);
}

// inForce holds the symbols the field was filled with, and chosen the symbols now typed in the
// dialog; the rate may be written with either decimal symbol.
struct TaxRow {
    const char* text;
    Symbols inForce;
    Symbols chosen;
    std::optional<double> rate;   // nullopt: refused
};

class TaxRateTest : public ::testing::TestWithParam<TaxRow> {};

// readTaxRate returns nullopt to refuse a text and a value to accept it.
TEST_P(TaxRateTest, IsReadWithTheUsersDecimalSymbol)
{
    const TaxRow& row = GetParam();
    EXPECT_EQ(readTaxRate(QString::fromUtf8(row.text), row.inForce, row.chosen), row.rate) << row.text;
}

const Symbols kDot{".", ",", "$"};
const Symbols kComma{",", ".", "$"};
const Symbols kCommaBlank{",", " ", "$"};

// A rate is never grouped, so under kComma both "," and "." act as its point, while under kDot a
// "," is refused. With the symbols swapped in the dialog, both the shown "6.875" and a newly typed
// "7,5" are accepted. Unlike leadingNumber, any trailing text ("7%"), a second point, grouping or
// an exponent is refused. An empty text is read as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TaxRateTest,
    ::testing::Values(TaxRow{"7,5", kComma, kComma, 7.5},
                      TaxRow{"7.5", kComma, kComma, 7.5},   // a rate has no grouping: "." is a point
                      TaxRow{"12.5", kComma, kComma, 12.5},
                      TaxRow{"7.5", kCommaBlank, kCommaBlank, 7.5},   // "." is no other symbol: a point
                      TaxRow{"7.5", kDot, kDot, 7.5}, TaxRow{"7,5", kDot, kDot, std::nullopt},
                      TaxRow{"6.875", kDot, kComma, 6.875},   // the field as shown, symbols swapped in the dialog
                      TaxRow{"7,5", kDot, kComma, 7.5},       // typed with the new symbol
                      TaxRow{"  8 ", kComma, kComma, 8.0},
                      TaxRow{"", kComma, kComma, 0.0},   // Default empties the field: no rate
                      TaxRow{",5", kComma, kComma, 0.5}, TaxRow{"-1,25", kComma, kComma, -1.25},
                      TaxRow{"abc", kComma, kComma, std::nullopt}, TaxRow{"7%", kDot, kDot, std::nullopt},
                      TaxRow{"1,5,6", kComma, kComma, std::nullopt}, TaxRow{"1.000,5", kComma, kComma, std::nullopt},
                      TaxRow{"2e2", kDot, kDot, std::nullopt}, TaxRow{",", kComma, kComma, std::nullopt},
                      TaxRow{"-", kComma, kComma, std::nullopt}));

// Text made by taxRateText with a set's decimal symbol must read back as exactly the same rate
// under that set.
TEST(TaxRate, FieldTextReadsBackAsTheRate)
{
    for (double rate : {0.0, 6.875, 7.5, 0.1, 12.0})
        for (const Symbols& s : {kDot, kComma})
            EXPECT_EQ(readTaxRate(taxRateText(rate, s.decimal), s, s), rate) << rate;
}

// applyDefaults replaces every field except showItems with fixed values: the locale's three
// symbols, an empty tax rate, arc "6", "16" places and the check boxes at their defaults. The
// loops cover both item-count states and two locales. Every setting starts away from its default
// so each change can be seen.
TEST(Fields, DefaultsTakeTheLocaleAndLeaveTheItemCount)
{
    Settings s;
    s.arc = 12;
    s.taxRate = 8.25;
    s.symbols = {"x", "y", "z"};
    s.flDecimalPlaces = 3;
    s.barDec = s.barHex = s.barBin = s.barOct = false;
    s.rubberViews = false;
    s.bold = true;
    s.printSchedule = s.printCharts = s.checkForUpdates = false;
    for (bool items : {true, false}) {
        s.showItems = items;
        for (const QLocale& locale :
             {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            Fields f = fieldsFrom(s);
            applyDefaults(f, locale);
            EXPECT_EQ(f.thousands, locale.groupSeparator());
            EXPECT_EQ(f.decimal, locale.decimalPoint());
            EXPECT_EQ(f.currency, locale.currencySymbol());
            EXPECT_EQ(f.taxRate, "");
            EXPECT_EQ(f.arc, "6");
            EXPECT_EQ(f.places, "16");
            EXPECT_TRUE(f.dec && f.hex && f.bin && f.oct);
            EXPECT_TRUE(f.rubberViews);
            EXPECT_FALSE(f.bold);
            EXPECT_TRUE(f.printSchedule && f.printCharts && f.updates);
            EXPECT_EQ(f.showItems, items);
        }
    }
    // Spells out the German symbols, so the check does not rest only on comparing the fields with
    // QLocale itself.
    Fields german = fieldsFrom(s);
    applyDefaults(german, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.decimal, ",");
    EXPECT_EQ(german.thousands, ".");
}

}   // namespace
