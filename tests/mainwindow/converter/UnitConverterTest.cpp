// The converter's arithmetic: the rows a conversion produces, shown here at
// the four places the tape uses.

#include "mainwindow/converter/UnitConverter.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// "label: value" for every row, the value rounded to four places.
QStringList rowTexts(const QString& category, const QString& unit, const char* value)
{
    // Tests UnitConverter::convert, which takes a category name, a unit name and a value and
    // returns an optional list of rows, each a label and a value. rowTexts turns the rows into
    // "label: value" texts rounded to four places, so tests can compare whole lists or look for
    // one row. Temperature rows are labelled "Fehrenheit", while the input unit must be
    // "Fahrenheit"; the other spelling as input gives no value. Other tests print rows at full
    // precision, check the chosen unit's own row, and check that unknown names return no value.
    const auto rows = UnitConverter::convert(category, unit, BigNumber::fromString(value, 10));
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; with no
    // rows, the empty list below makes the caller's comparison fail.
    EXPECT_TRUE(rows.has_value());
    QStringList texts;
    for (const UnitConverter::Row& r : rows.value_or(QList<UnitConverter::Row>{}))
        texts.append(r.label + ": " + r.value.toString(10, false, 128, 4, true));
    return texts;
}

TEST(UnitConverter, FeetToEveryLengthUnit)
{
    // 2 feet: 24 inches, 609.6 mm and 0.6096 m; light years round to 0 at four places.
    EXPECT_EQ(rowTexts("Length", "Feet", "2"),
              (QStringList{"Inches: 24", "Feet: 2", "Yards: 0.6667", "Miles: 0.0004", "Millimeters: 609.6",
                           "Centimeters: 60.96", "Meters: 0.6096", "Kilometers: 0.0006", "Nautical Miles: 0.0003",
                           "Light Years: 0"}));
}

TEST(UnitConverter, RowsOfOtherCategories)
{
    struct Case {
        const char* category;
        const char* unit;
        const char* value;
        const char* row;   // one expected row among the category's rows
    };
    // Mach 1 is 20580 m/min, that is 343 m/s, and 343 * 3.6 = 1234.8 km/h.
    const QList<Case> cases = {
        {"Volume", "Gallons", "1", "Cu.Inches: 231"},
        {"Volume", "Gallons", "1", "Milliliters (cc): 3785.4118"},
        {"Volume", "Milliliters (cc)", "3785.411784", "Gallons: 1"},
        {"Volume", "Liters", "1", "Gallons: 0.2642"},
        {"Data Storage", "Kilobyte-Binary (KiB)", "1", "Bit: 8192"},
        {"Data Storage", "Gigabyte-Decimal (GB)", "1", "Gigabyte-Binary (GiB): 0.9313"},
        {"Speed", "Mach", "1", "Meters/Min: 20580"},
        {"Speed", "Mach", "1", "Kilometers/Hr: 1234.8"},
        {"Length", "Kilometers", "1", "Miles: 0.6214"},
        {"Length", "Light Years", "1", "Kilometers: 9460730472580.8"},
        {"Weight", "Grams", "1000", "Pounds: 2.2046"},
        {"Weight", "Pounds", "1", "Grams: 453.5924"},
        {"Area", "Acres", "1", "Sq.Feet: 43560"},
        {"Time", "Years (365 Days)", "1", "Months (30 Days): 12.1667"},
        {"Data Transfer", "MegaBytes/Second (MBps)", "1", "Megabits/Second (Mbps): 8"},
        {"Temperature", "Celsius", "100", "Fehrenheit: 212"},
        {"Temperature", "Celsius", "100", "Kelvin: 373.15"},
        {"Temperature", "Fahrenheit", "212", "Celsius: 100"},
        {"Temperature", "Fahrenheit", "212", "Kelvin: 373.15"},
        {"Temperature", "Fahrenheit", "-40", "Celsius: -40"},
        {"Temperature", "Celsius", "-40", "Fehrenheit: -40"},
        {"Temperature", "Kelvin", "0", "Fehrenheit: -459.67"},
        {"Temperature", "Kelvin", "0", "Celsius: -273.15"},
    };
    // The rows are computed again for the message, so a failure lists every row.
    for (const Case& c : cases)
        EXPECT_TRUE(rowTexts(c.category, c.unit, c.value).contains(c.row))
            << c.value << " " << c.unit << ": " << rowTexts(c.category, c.unit, c.value).join(" | ").toStdString();
}

TEST(UnitConverter, TemperatureWritesTheTwoOtherScalesInOrder)
{
    // Each temperature gives only the two other scales, in the order Fahrenheit, Celsius, Kelvin.
    EXPECT_EQ(rowTexts("Temperature", "Fahrenheit", "32"), (QStringList{"Celsius: 0", "Kelvin: 273.15"}));
    EXPECT_EQ(rowTexts("Temperature", "Celsius", "0"), (QStringList{"Fehrenheit: 32", "Kelvin: 273.15"}));
    EXPECT_EQ(rowTexts("Temperature", "Kelvin", "273.15"), (QStringList{"Fehrenheit: 32", "Celsius: 0"}));
}

// The constants are exact: the rows come out exact at full precision, so
// they read the same whether the display rounds or cuts its places.
TEST(UnitConverter, TemperatureConstantsAreExact)
{
    const struct {
        const char* unit;
        const char* value;
        QStringList rows;
    } cases[] = {
        {"Celsius", "100", {"Fehrenheit: 212", "Kelvin: 373.15"}},
        {"Fahrenheit", "212", {"Celsius: 100", "Kelvin: 373.15"}},
        {"Fahrenheit", "-40", {"Celsius: -40", "Kelvin: 233.15"}},
        {"Kelvin", "0", {"Fehrenheit: -459.67", "Celsius: -273.15"}},
        {"Kelvin", "373.15", {"Fehrenheit: 212", "Celsius: 100"}},
    };
    for (const auto& c : cases) {
        const auto rows = UnitConverter::convert("Temperature", c.unit, BigNumber::fromString(c.value, 10));
        ASSERT_TRUE(rows.has_value());
        QStringList texts;
        for (const UnitConverter::Row& r : *rows)
            texts.append(r.label + ": " + r.value.toString());   // every digit, no rounding
        EXPECT_EQ(texts, c.rows) << c.value << " " << c.unit;
    }
}

TEST(UnitConverter, TheChosenUnitsOwnRowIsTheValueItself)
{
    const BigNumber v = BigNumber::fromString("12.345", 10);
    const auto rows = UnitConverter::convert("Volume", "Cu.Yards", v);
    ASSERT_TRUE(rows.has_value());
    // Volume has 14 units; Cu.Yards is the tenth, index 9, as in the tables' menu order.
    ASSERT_EQ(rows->size(), 14);
    EXPECT_EQ(rows->at(9).label, "Cu.Yards");
    // The own row equals the input exactly, not just at four places.
    EXPECT_EQ(rows->at(9).value, v);
}

TEST(UnitConverter, UnknownCategoryOrUnitConvertsNothing)
{
    // An empty category, a unit from another category, and an unknown temperature spelling each
    // give no value.
    EXPECT_FALSE(UnitConverter::convert("", "Feet", BigNumber(1)).has_value());
    EXPECT_FALSE(UnitConverter::convert("Length", "Fahrenheit", BigNumber(1)).has_value());
    EXPECT_FALSE(UnitConverter::convert("Temperature", "Fehrenheit", BigNumber(1)).has_value());
}

}   // namespace
