// The geometry calculators' logic: unit lists, factors, the calculation,
// the tape block and the stored form of the inputs.

#include "geometry/GeometryCalculation.h"
#include "geometry/GeometryFieldText.h"
#include "geometry/GeometryKind.h"
#include "geometry/GeometryUnits.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Geometry;

// The list order is the row index that the factor, divisor and suffix functions take.
TEST(GeometryUnits, ListsInRowOrder)
{
    EXPECT_EQ(lengthUnits(System::Standard), (QStringList{"Inches", "Feet", "Yards", "Miles"}));
    EXPECT_EQ(lengthUnits(System::Metric), (QStringList{"Millimeters", "Centimeters", "Meters", "Kilometers"}));
    EXPECT_EQ(resultUnits(System::Standard, 2), (QStringList{"Sq.Inches", "Sq.Feet", "Sq.Yards", "Sq.Miles"}));
    EXPECT_EQ(resultUnits(System::Metric, 2),
              (QStringList{"Sq.Millimeters", "Sq.Centimeters", "Sq.Meters", "Sq.Kilometers"}));
    EXPECT_EQ(resultUnits(System::Standard, 3), (QStringList{"Cu.Inches", "Cu.Feet", "Cu.Yards", "Cu.Miles"}));
    EXPECT_EQ(resultUnits(System::Metric, 3),
              (QStringList{"Cu.Millimeters", "Cu.Centimeters", "Cu.Meters", "Cu.Kilometers"}));
}

// The factor is inches or millimetres per unit, and the divisor is its square or cube: 63360^2 =
// 4014489600 and 63360^3 = 254358061056000. Rows -1 and 4 fall outside the list and give 1 and an
// empty suffix.
TEST(GeometryUnits, FactorsDivisorsAndSuffixes)
{
    struct Row {
        System system;
        int row;
        std::int64_t factor, square, cube;
        const char *suffix, *squareSuffix, *cubeSuffix;
    };
    const Row rows[] = {
        {System::Standard, 0, 1, 1, 1, " in", " sq.in", " cu.in"},
        {System::Standard, 1, 12, 144, 1728, " ft", " sq.ft", " cu.ft"},
        {System::Standard, 2, 36, 1296, 46656, " yd", " sq.yd", " cu.yd"},
        {System::Standard, 3, 63360, 4014489600, 254358061056000, " mi", " sq.mi", " cu.mi"},
        {System::Metric, 0, 1, 1, 1, " mm", " sq.mm", " cu.mm"},
        {System::Metric, 1, 10, 100, 1000, " cm", " sq.cm", " cu.cm"},
        {System::Metric, 2, 1000, 1000000, 1000000000, " m", " sq.m", " cu.m"},
        {System::Metric, 3, 1000000, 1000000000000, 1000000000000000000, " km", " sq.km", " cu.km"},
        // No row selected, or a row a hand-edited store made up: no factor, no suffix.
        {System::Standard, -1, 1, 1, 1, "", "", ""},
        {System::Metric, 4, 1, 1, 1, "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(lengthFactor(r.system, r.row), r.factor);
        EXPECT_EQ(resultDivisor(r.system, 2, r.row), r.square);
        EXPECT_EQ(resultDivisor(r.system, 3, r.row), r.cube);
        EXPECT_EQ(lengthSuffix(r.system, r.row), QString::fromLatin1(r.suffix));
        EXPECT_EQ(resultSuffix(r.system, 2, r.row), QString::fromLatin1(r.squareSuffix));
        EXPECT_EQ(resultSuffix(r.system, 3, r.row), QString::fromLatin1(r.cubeSuffix));
    }
}

// Store keys join the kind's name with the input name. Input 1 of the area kind is Width and input
// 2 of the volume kind is Depth.
TEST(GeometryKind, KeysAndTitles)
{
    const Kind& area = areaKind();
    EXPECT_EQ(area.dimensions, 2);
    EXPECT_EQ(area.standardKey(), "AreaStandard");
    EXPECT_EQ(area.inputKey(1), "AreaWidth");
    EXPECT_EQ(area.inputListKey(0), "AreaLengthList");
    EXPECT_EQ(area.resultListKey(), "AreaResultList");
    EXPECT_EQ(area.windowTitle(), "Area Calculator");
    EXPECT_EQ(area.headerTitle(), "Abacor Area Calculator");

    const Kind& volume = volumeKind();
    EXPECT_EQ(volume.dimensions, 3);
    EXPECT_EQ(volume.inputKey(2), "VolumeDepth");
    EXPECT_EQ(volume.inputListKey(2), "VolumeDepthList");
    EXPECT_EQ(volume.resultListKey(), "VolumeResultList");
    EXPECT_EQ(volume.tapeTitle(), "<B>Volume Calculation...</B>");
}

// Each input is multiplied by its row's length factor, the products are multiplied together, and
// the total is divided by the result row's divisor. In the metric case, 2 m and 50 cm are 2000 mm
// and 500 mm; 1000000 sq.mm divided by 1000000 gives 1 sq.m.
TEST(GeometryCalculation, Results)
{
    struct Case {
        int dimensions;
        System system;
        QList<double> inputs;
        QList<int> rows;
        int resultRow;
        double expected;
    };
    const Case cases[] = {
        // 144 in x 108 in = 15552 sq.in = 108 sq.ft
        {2, System::Standard, {12, 3}, {1, 2}, 1, 108},
        {2, System::Metric, {2, 50}, {2, 1}, 2, 1},
        {2, System::Standard, {1, 1}, {3, 3}, 0, 4014489600},
        {2, System::Standard, {1, 1}, {3, 3}, 3, 1},
        {2, System::Standard, {-2, 3}, {1, 1}, 1, -6},
        // a unit menu without a row: the value is used as it stands
        {2, System::Standard, {2, 3}, {-1, 0}, -1, 6},
        // 120 x 120 x 4 cu.in / 46656
        {3, System::Standard, {10, 10, 4}, {1, 1, 0}, 2, 57600.0 / 46656.0},
        {3, System::Metric, {1, 1, 1}, {2, 2, 2}, 2, 1},
        {3, System::Metric, {1, 1, 1}, {2, 2, 2}, 1, 1000000},
        {3, System::Standard, {1, 1, 1}, {3, 3, 3}, 0, 254358061056000},
    };
    for (const Case& c : cases) {
        // The Outcome's kind is Value, ZeroInput or NotFinite, and value is read only for Value.
        const Outcome out = calculate(c.dimensions, {c.system, c.inputs, c.rows, c.resultRow});
        ASSERT_EQ(out.kind, Outcome::Kind::Value);
        EXPECT_EQ(out.value, c.expected);
    }
}

// zeroInput is the index of the first zero input: 0 for {0, 0, 0} and 2 for {1, 2, 0}.
TEST(GeometryCalculation, TheFirstZeroInputStopsTheCalculation)
{
    EXPECT_EQ(calculate(3, {System::Standard, {0, 0, 0}, {0, 0, 0}, 0}).zeroInput, 0);
    const Outcome out = calculate(3, {System::Standard, {1, 2, 0}, {0, 0, 0}, 0});
    EXPECT_EQ(out.kind, Outcome::Kind::ZeroInput);
    EXPECT_EQ(out.zeroInput, 2);
}

TEST(GeometryCalculation, AnOverflowIsNoResult)
{
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(calculate(2, {System::Standard, {huge, 2}, {0, 0}, 0}).kind, Outcome::Kind::NotFinite);
    // 1e300 km is 1e306 mm, and times 1e10 mm that is 1e316, beyond a double.
    EXPECT_EQ(calculate(2, {System::Metric, {1e300, 1e10}, {3, 0}, 0}).kind, Outcome::Kind::NotFinite);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(calculate(3, {System::Standard, {inf, 1, 1}, {0, 0, 0}, 0}).kind, Outcome::Kind::NotFinite);
}

// Only the result has to fit in a double: in inches or millimetres the
// product of these inputs is far beyond one.
TEST(GeometryCalculation, AResultThatFitsIsShownWhateverItsBaseUnitsHold)
{
    struct Case {
        int dimensions;
        System system;
        QList<double> inputs;
        int row;
        double expected;
    };
    const Case cases[] = {
        {3, System::Standard, {1e100, 1e100, 1e100}, 3, 1e300},   // 2.5e314 cubic inches
        {3, System::Metric, {1e100, 1e100, 1e100}, 3, 1e300},     // 1e318 cubic millimetres
        {2, System::Standard, {1e200, 1e100}, 3, 1e300},          // 4e309 square inches
        {2, System::Standard, {-1e200, 1e100}, 3, -1e300},        // with its sign
        {2, System::Standard, {1.7e308, 1}, 3, 1.7e308},          // near the largest double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Every input and the result use the same row, here miles or kilometres.
        const QList<int> rows(c.inputs.size(), c.row);
        const Outcome out = calculate(c.dimensions, {c.system, c.inputs, rows, c.row});
        ASSERT_EQ(out.kind, Outcome::Kind::Value);
        // EXPECT_DOUBLE_EQ allows the few units of rounding in the last place that the unit
        // conversion may bring.
        EXPECT_DOUBLE_EQ(out.value, c.expected);
    }
    // The same inputs in a smaller unit are beyond a double.
    EXPECT_EQ(calculate(3, {System::Standard, {1e100, 1e100, 1e100}, {3, 3, 3}, 2}).kind, Outcome::Kind::NotFinite);
}

// A block is a BLUE title line, one line per input with its length suffix, the result with its
// result suffix and a blank line. Texts are used as given ("1,5", "9.000"), and row -1 adds no
// suffix, as in "Depth: 3".
TEST(GeometryTape, AreaAndVolumeBlocks)
{
    EXPECT_EQ(tapeBlock(areaKind(), System::Standard, {"12", "3"}, {1, 2}, "108", 1),
              (QList<TapeLine>{{"<B>Area Calculation...</B>", "BLUE"},
                               {"<B>Length: </B>12 ft", ""},
                               {"<B>Width: </B>3 yd", ""},
                               {"<B>Result: </B>108 sq.ft", ""},
                               {"", ""}}));
    EXPECT_EQ(tapeBlock(volumeKind(), System::Metric, {"1,5", "2", "3"}, {0, 1, -1}, "9.000", 2),
              (QList<TapeLine>{{"<B>Volume Calculation...</B>", "BLUE"},
                               {"<B>Length: </B>1,5 mm", ""},
                               {"<B>Width: </B>2 cm", ""},
                               {"<B>Depth: </B>3", ""},
                               {"<B>Result: </B>9.000 cu.m", ""},
                               {"", ""}}));
}

// storedText drops grouping and writes the decimal symbol as a full stop. shownText goes back the
// other way, dropping trailing zeros (1234.50) and adding a leading zero (.5 shown as 0,5). Zero
// and text without a number show empty, and 12abc shows as 12.
TEST(GeometryFieldText, InputsAreStoredAsPlainNumbersAndShownInTheSymbolsInForce)
{
    const NumberSymbols us{".", ",", "$"};
    const NumberSymbols de{",", ".", "€"};
    const NumberSymbols fr{",", " ", "€"};
    struct Case {
        const char* field;
        NumberSymbols symbols;
        const char* stored;
    };
    // clang-format off
    const Case stored[] = {
        {"1,234.5", us, "1234.5"}, {"1.234,5", de, "1234.5"}, {"1 234,5", fr, "1234.5"},
        {"-2", us, "-2"},          {".5", us, ".5"},          {"0", us, "0"},
        {"", us, ""},
    };
    // clang-format on
    for (const Case& c : stored)
        EXPECT_EQ(storedText(QString::fromUtf8(c.field), c.symbols), QString::fromUtf8(c.stored)) << c.field;

    // clang-format off
    const Case shown[] = {
        {"1,234.5", us, "1234.5"}, {"1.234,5", de, "1234.5"}, {"1 234,5", fr, "1234.5"},
        {"1,234.5", us, "1234.50"}, {"-2", us, "-2"},          {",5", de, "0.5"},
        {"", us, ""},               {"", us, "0"},            {"", us, "abc"},
        {"12", de, "12abc"},
    };
    // clang-format on
    for (const Case& c : shown)
        EXPECT_EQ(shownText(QString::fromUtf8(c.stored), c.symbols), QString::fromUtf8(c.field)) << c.stored;
}

// rewritten swaps one set of symbols for another. A number with more than four decimals is rounded
// (1234.56789 to 1.234,5679), 0 stays 0, and a number beyond a double keeps every digit.
TEST(GeometryFieldText, RewrittenInNewSymbolsKeepsTheNumber)
{
    const NumberSymbols us{".", ",", "$"};
    const NumberSymbols de{",", ".", "€"};
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    const struct {
        QString text;
        NumberSymbols before, after;
        QString rewritten;
    } rows[] = {
        {"1,234.5", us, de, "1.234,5"},
        {"1.234,5", de, us, "1,234.5"},
        {"1.2346", us, de, "1,2346"},
        {"1234.56789", us, de, "1.234,5679"},   // typed, not yet re-formatted
        {"", us, de, ""},
        {"0", us, de, "0"},   // as Clear left it
        {"12", us, de, "12"},
        {huge, us, de, huge},
        {huge + ".5", us, de, huge + ",5"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rewritten(r.text, r.before, r.after), r.rewritten) << r.text.left(12).toStdString();
    // A stored number too large for a double comes back whole.
    EXPECT_EQ(shownText(huge, de), huge);
}

TEST(GeometryCalculation, TooLargeNotices)
{
    EXPECT_EQ(tooLargeTitle(), "Number Too Large");
    // The argument is the input index; 2 names Depth.
    EXPECT_EQ(tooLargeInputText(2),
              "The Depth is too large a number to calculate with.  Please enter a smaller number.");
    EXPECT_EQ(tooLargeResultText(volumeKind()),
              "The volume is too large a number to show.  Please choose a larger unit or enter smaller numbers.");
}
