// The converter's tables: every unit of every category, in menu order, and
// every factor of the 88 factor rows checked against exact sizes written
// here in other units than the tables use.

#include "mainwindow/converter/UnitConverter.h"
#include "mainwindow/converter/UnitTables.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// An exact size: integer numerator / integer denominator.
struct Size {
    // Checks the converter's tables (categories(), category(), factorRow() and exactSize())
    // against exactSizes, fractions written by hand in this file. For each category,
    // factorRow(name, i) must give one factor per unit, and entry j must be size(i) / size(j)
    // within nearlyEqual's relative bound. Diagonal entries must be exactly 1, and every other
    // entry must differ from 1. Categories and units must come in menu order, and Temperature must
    // be byFormula with no factor rows. exactSize must turn a text of products, quotients and
    // decimals into the fraction written there, not reduced.
    const char* unit;
    const char* numerator;
    const char* denominator;
};

// The order of sizes must match the tables' unit order, since tests compare the unit lists and
// index by position.
struct Category {
    const char* name;
    QList<Size> sizes;
};

// Sizes as exact fractions in a common unit of each category, chosen to be
// a different unit from the one the program's tables use: inches, teaspoons,
// grams, square feet, kilometres per hour, minutes, bytes, bytes per second.
const QList<Category>& exactSizes()
{
    // Built once, as a function-local static, and returned by reference.
    static const QList<Category> c = {
        {"Length",   // inches
         {{"Inches", "1", "1"},
          {"Feet", "12", "1"},
          {"Yards", "36", "1"},
          {"Miles", "63360", "1"},
          {"Millimeters", "5", "127"},
          {"Centimeters", "50", "127"},
          {"Meters", "5000", "127"},
          {"Kilometers", "5000000", "127"},
          {"Nautical Miles", "9260000", "127"},
          {"Light Years", "47303652362904000000", "127"}}},
        {"Volume",   // teaspoons; 1 cubic inch = 256/77 tsp, 1 ml = 256000000/1261803928 tsp
         {{"Teaspoons", "1", "1"},
          {"Tablespoons", "3", "1"},
          {"Fluid Ounces", "6", "1"},
          {"Cups", "48", "1"},
          {"Pints", "96", "1"},
          {"Quarts", "192", "1"},
          {"Gallons", "768", "1"},
          {"Cu.Inches", "256", "77"},
          {"Cu.Feet", "442368", "77"},
          {"Cu.Yards", "11943936", "77"},
          {"Milliliters (cc)", "256000000", "1261803928"},
          {"Liters", "256000000000", "1261803928"},
          {"Cu.Meters", "256000000000000", "1261803928"},
          {"Bushels", "55050752", "7700"}}},
        {"Weight",   // grams
         {{"Ounce", "28349523125", "1000000000"},
          {"Pounds", "45359237", "100000"},
          {"Tons", "90718474", "100"},
          {"Milligrams", "1", "1000"},
          {"Grams", "1", "1"},
          {"Kilograms", "1000", "1"},
          {"Metric Tons", "1000000", "1"},
          {"Stones", "635029318", "100000"},
          {"Carats", "1", "5"}}},
        {"Area",   // square feet; 1 m^2 = 100000000/9290304 sq ft
         {{"Sq.Inches", "1", "144"},
          {"Sq.Feet", "1", "1"},
          {"Sq.Yards", "9", "1"},
          {"Sq.Miles", "27878400", "1"},
          {"Sq.Millimeters", "100", "9290304"},
          {"Sq.Centimeters", "10000", "9290304"},
          {"Sq.Meters", "100000000", "9290304"},
          {"Sq.Kilometers", "100000000000000", "9290304"},
          {"Hectares", "1000000000000", "9290304"},
          {"Acres", "43560", "1"}}},
        {"Speed",   // kilometres per hour
         {{"Inches/Sec", "9144", "100000"},
          {"Feet/Sec", "109728", "100000"},
          {"Feet/Min", "18288", "1000000"},
          {"Miles/Hr", "1609344", "1000000"},
          {"Centimeters/Sec", "36", "1000"},
          {"Meters/Sec", "36", "10"},
          {"Meters/Min", "6", "100"},
          {"Kilometers/Hr", "1", "1"},
          {"Knots", "1852", "1000"},
          {"Mach", "12348", "10"}}},
        {"Time",   // minutes
         {{"Seconds", "1", "60"},
          {"Minutes", "1", "1"},
          {"Hours", "60", "1"},
          {"Days", "1440", "1"},
          {"Weeks", "10080", "1"},
          {"Months (30 Days)", "43200", "1"},
          {"Years (365 Days)", "525600", "1"}}},
        {"Data Storage",   // bytes
         {{"Bit", "1", "8"},
          {"Nibble", "1", "2"},
          {"Byte", "1", "1"},
          {"Word", "2", "1"},
          {"Quad", "8", "1"},
          {"Block", "512", "1"},
          {"Kilobit (Kb)", "128", "1"},
          {"Kilobyte-Binary (KiB)", "1024", "1"},
          {"Kilobyte-Decimal (KB)", "1000", "1"},
          {"Megabit (Mb)", "131072", "1"},
          {"Megabyte-Binary (MiB)", "1048576", "1"},
          {"Megabyte-Decimal (MB)", "1000000", "1"},
          {"Gigabit (Gb)", "134217728", "1"},
          {"Gigabyte-Binary (GiB)", "1073741824", "1"},
          {"Gigabyte-Decimal (GB)", "1000000000", "1"},
          {"Terabit (Tb)", "137438953472", "1"},
          {"Terabyte-Binary (TiB)", "1099511627776", "1"},
          {"Terabyte-Decimal (TB)", "1000000000000", "1"}}},
        {"Data Transfer",   // bytes per second
         {{"Bits/Second (bps)", "1", "8"},
          {"Bytes/Second (Bps)", "1", "1"},
          {"Kilobits/Second (Kbps)", "125", "1"},
          {"KiloBytes/Second (KBps)", "1000", "1"},
          {"Megabits/Second (Mbps)", "125000", "1"},
          {"MegaBytes/Second (MBps)", "1000000", "1"},
          {"Gigabits/Second (Gbps)", "125000000", "1"},
          {"GigaBytes/Second (GBps)", "1000000000", "1"},
          {"Terabits/Second (Tbps)", "125000000000", "1"},
          {"TeraBytes/Second (TBps)", "1000000000000", "1"}}},
    };
    return c;
}

// Reads a whole number written in base 10.
BigNumber integer(const char* text) { return BigNumber::fromString(QString::fromLatin1(text), 10); }

// |actual - expected| within 2^-240 of expected (256-bit arithmetic leaves
// at most a couple of units in the last place).
::testing::AssertionResult nearlyEqual(const BigNumber& actual, const BigNumber& expected)
{
    // Dividing by 1e72 (about 2^239) makes the bound relative to expected; a zero expected allows
    // no difference at all.
    const BigNumber tolerance = expected.abs() / BigNumber::fromString(QStringLiteral("1e72"), 10);
    if ((actual - expected).abs() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.str().toStdString() << " is not " << expected.str().toStdString();
}

TEST(UnitTables, CategoriesAndUnitsInMenuOrder)
{
    QStringList names;
    for (const auto& c : UnitTables::categories())
        names.append(c.name);
    EXPECT_EQ(names, (QStringList{"Temperature", "Length", "Volume", "Weight", "Area", "Speed", "Time", "Data Storage",
                                  "Data Transfer"}));
    EXPECT_EQ(UnitTables::category("Temperature")->units, (QStringList{"Fahrenheit", "Celsius", "Kelvin"}));
    EXPECT_TRUE(UnitTables::category("Temperature")->byFormula);

    int rows = 0;
    for (const Category& expected : exactSizes()) {
        const UnitTables::Category* c = UnitTables::category(expected.name);
        ASSERT_NE(c, nullptr) << expected.name;
        EXPECT_FALSE(c->byFormula);
        QStringList units;
        for (const Size& s : expected.sizes)
            units.append(s.unit);
        EXPECT_EQ(c->units, units) << expected.name;
        rows += int(c->units.size());
    }
    // 10 + 14 + 9 + 10 + 10 + 7 + 18 + 10 = 88 units over the eight factor categories.
    EXPECT_EQ(rows, 88);
}

// Every factor of every row: row i, entry j = size(i) / size(j), exactly.
TEST(UnitTables, EveryFactorIsTheExactRatioOfTheTwoSizes)
{
    for (const Category& c : exactSizes()) {
        for (int i = 0; i < c.sizes.size(); ++i) {
            const QList<BigNumber> row = UnitTables::factorRow(c.name, i);
            ASSERT_EQ(row.size(), c.sizes.size()) << c.name << " " << c.sizes[i].unit;
            for (int j = 0; j < c.sizes.size(); ++j) {
                // Example: Inches to Millimeters is (1 * 127) / (1 * 5) = 25.4; Feet to Inches is
                // (12 * 1) / (1 * 1) = 12.
                const BigNumber expected = (integer(c.sizes[i].numerator) * integer(c.sizes[j].denominator)) /
                                           (integer(c.sizes[i].denominator) * integer(c.sizes[j].numerator));
                EXPECT_TRUE(nearlyEqual(row[j], expected))
                    << c.name << ": " << c.sizes[i].unit << " -> " << c.sizes[j].unit;
                // The diagonal must be exactly 1, and no two units of a category may share a size.
                if (i == j)
                    EXPECT_EQ(row[j], BigNumber(1)) << c.sizes[i].unit;
                else
                    EXPECT_NE(row[j], BigNumber(1)) << c.sizes[i].unit << " -> " << c.sizes[j].unit;
            }
        }
    }
}

// A few factors written out as decimals, among them the ones that used to be
// wrong or too coarse.
TEST(UnitTables, FactorsWrittenOut)
{
    struct Row {
        const char* category;
        const char* from;
        const char* to;
        const char* factor;
    };
    // Nautical Miles to Feet is 1852 / 0.3048, a repeating decimal; Years to Weeks is 365 / 7; TB
    // to TiB is 10^12 / 2^40, which ends because its denominator is a power of two.
    const QList<Row> rows = {
        {"Length", "Feet", "Meters", "0.3048"},
        {"Length", "Light Years", "Kilometers", "9460730472580.8"},
        {"Length", "Nautical Miles", "Feet",
         "6076.1154855643044619422572178477690288713910761154855643044619422572178477690"},
        {"Speed", "Mach", "Meters/Min", "20580"},
        {"Speed", "Mach", "Meters/Sec", "343"},
        {"Speed", "Knots", "Kilometers/Hr", "1.852"},
        {"Volume", "Gallons", "Milliliters (cc)", "3785.411784"},
        {"Volume", "Bushels", "Liters", "35.23907016688"},
        {"Volume", "Liters", "Cu.Meters", "0.001"},
        {"Weight", "Stones", "Kilograms", "6.35029318"},
        {"Weight", "Pounds", "Ounce", "16"},
        {"Weight", "Grams", "Carats", "5"},
        {"Area", "Acres", "Sq.Meters", "4046.8564224"},
        {"Area", "Sq.Miles", "Acres", "640"},
        {"Time", "Years (365 Days)", "Weeks",
         "52.142857142857142857142857142857142857142857142857142857142857142857142857143"},
        {"Data Storage", "Kilobyte-Binary (KiB)", "Bit", "8192"},
        {"Data Storage", "Terabyte-Decimal (TB)", "Terabyte-Binary (TiB)", "0.9094947017729282379150390625"},
        {"Data Storage", "Megabyte-Decimal (MB)", "Megabyte-Binary (MiB)", "0.95367431640625"},
        {"Data Transfer", "KiloBytes/Second (KBps)", "Bits/Second (bps)", "8000"},
    };
    for (const Row& r : rows) {
        const UnitTables::Category* c = UnitTables::category(r.category);
        ASSERT_NE(c, nullptr);
        const QList<BigNumber> f = UnitTables::factorRow(r.category, int(c->units.indexOf(r.from)));
        const int to = int(c->units.indexOf(r.to));
        // The target unit's index is checked before it is used.
        ASSERT_GE(to, 0) << r.to;
        EXPECT_TRUE(nearlyEqual(f[to], BigNumber::fromString(r.factor, 10))) << r.from << " -> " << r.to;
    }
}

TEST(UnitTables, UnknownNamesGiveNoRow)
{
    // Temperature has no factor rows; 10 is past Length's ten units; -1 and an empty name give
    // nothing either.
    EXPECT_TRUE(UnitTables::factorRow("Temperature", 0).isEmpty());
    EXPECT_TRUE(UnitTables::factorRow("Length", 10).isEmpty());
    EXPECT_TRUE(UnitTables::factorRow("Length", -1).isEmpty());
    EXPECT_TRUE(UnitTables::factorRow("", 0).isEmpty());
    // Category lookup is case sensitive.
    EXPECT_EQ(UnitTables::category("length"), nullptr);
}

TEST(UnitTables, SizeTextsAreReadExactly)
{
    // The fraction keeps the numbers as written: 1852/3600, not reduced.
    const UnitTables::Fraction knot = UnitTables::exactSize("1852/3600");
    EXPECT_EQ(knot.numerator, BigNumber(1852));
    EXPECT_EQ(knot.denominator, BigNumber(3600));
    // Each 0.3048 is 3048/10000, so two of them give the denominator 10^8, and the 43560
    // multiplies the numerator.
    const UnitTables::Fraction acre = UnitTables::exactSize("0.3048*0.3048*43560");
    EXPECT_EQ(acre.numerator, BigNumber(std::int64_t(3048) * 3048 * 43560));
    EXPECT_EQ(acre.denominator, BigNumber(100000000));
    // A decimal in the denominator moves its power of ten to the numerator: 1/16.387064 becomes
    // 1000000/16387064.
    const UnitTables::Fraction ml = UnitTables::exactSize("1/16.387064");
    EXPECT_EQ(ml.numerator, BigNumber(1000000));
    EXPECT_EQ(ml.denominator, BigNumber(16387064));
}

}   // namespace
