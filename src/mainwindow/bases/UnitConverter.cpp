/*
 * Turns a value in one unit into the converter's rows: it finds the category and the unit's index
 * in it, then applies the temperature formulas for a formula category or multiplies the value by
 * each factor of the unit's row from UnitTables.
 */
#include "mainwindow/bases/UnitConverter.h"

#include "mainwindow/bases/UnitTables.h"

namespace {

// The temperature formulas keep the constants' double values (1.8 and
// 273.15 are not exact in binary), as the converter always has.
QList<UnitConverter::Row> temperatureRows(int unit, const BigNumber& v)
{
    const BigNumber f32(32.0);
    const BigNumber f18(1.8);
    const BigNumber k(273.15);
    const QString fahrenheit = QStringLiteral("Fehrenheit");
    const QString celsius = QStringLiteral("Celsius");
    const QString kelvin = QStringLiteral("Kelvin");
    // unit is the index in the category's list, where 0, 1 and 2 are Fahrenheit, Celsius and
    // Kelvin; any other index takes the Kelvin formulas.
    switch (unit) {
    case 0:  // from Fahrenheit
        return {{celsius, (v - f32) / f18}, {kelvin, ((v - f32) / f18) + k}};
    case 1:  // from Celsius
        return {{fahrenheit, (v * f18) + f32}, {kelvin, v + k}};
    default:  // from Kelvin
        return {{fahrenheit, ((v - k) * f18) + f32}, {celsius, v - k}};
    }
}

}  // namespace

std::optional<QList<UnitConverter::Row>> UnitConverter::convert(const QString& categoryName,
                                                                const QString& unit,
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

    // Factor j turns one of the chosen unit into unit j, so value times factor j is the amount in
    // unit j, the chosen unit's own row included.
    const QList<BigNumber> factors = UnitTables::factorRow(categoryName, index);
    QList<Row> rows;
    rows.reserve(factors.size());
    for (qsizetype j = 0; j < factors.size(); ++j)
        rows.append({category->units[j], value * factors[j]});
    return rows;
}
