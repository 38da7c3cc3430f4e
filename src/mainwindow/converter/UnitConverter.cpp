#include "mainwindow/converter/UnitConverter.h"

#include "mainwindow/converter/UnitTables.h"

namespace {

// The temperature formulas with exact constants: a degree Fahrenheit is
// 5/9 of a kelvin (multiplied and divided as integers, so 212 F gives
// exactly 100 C), and 0 C is 273.15 K read from its decimal text.
QList<UnitConverter::Row> temperatureRows(int unit, const BigNumber& v)
{
    const BigNumber f32(32);
    const BigNumber five(5);
    const BigNumber nine(9);
    const BigNumber k = BigNumber::fromString(QStringLiteral("273.15"), 10);
    const QString fahrenheit = QStringLiteral("Fehrenheit");
    const QString celsius = QStringLiteral("Celsius");
    const QString kelvin = QStringLiteral("Kelvin");
    const auto toCelsius = [&](const BigNumber& f) { return (f - f32) * five / nine; };
    const auto toFahrenheit = [&](const BigNumber& c) { return c * nine / five + f32; };
    switch (unit) {
    case 0:   // from Fahrenheit
        return {{celsius, toCelsius(v)}, {kelvin, toCelsius(v) + k}};
    case 1:   // from Celsius
        return {{fahrenheit, toFahrenheit(v)}, {kelvin, v + k}};
    default:   // from Kelvin
        return {{fahrenheit, toFahrenheit(v - k)}, {celsius, v - k}};
    }
}

}   // namespace

std::optional<QList<UnitConverter::Row>> UnitConverter::convert(const QString& categoryName, const QString& unit,
                                                                const BigNumber& value)
{
    const UnitTables::Category* category = UnitTables::category(categoryName);
    if (!category)
        return std::nullopt;
    const int index = int(category->units.indexOf(unit));
    if (index < 0)
        return std::nullopt;
    if (category->byFormula)
        return temperatureRows(index, value);

    const QList<BigNumber> factors = UnitTables::factorRow(categoryName, index);
    QList<Row> rows;
    rows.reserve(factors.size());
    for (qsizetype j = 0; j < factors.size(); ++j)
        rows.append({category->units[j], value * factors[j]});
    return rows;
}
