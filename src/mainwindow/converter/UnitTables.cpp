/*
 * Keeps each category's unit sizes as text expressions over the category's common unit, and turns
 * them into exact fractions. categories() lists Temperature, which converts by formula and has no
 * sizes here, ahead of the table categories. factorRow parses a category's sizes once into a
 * cache, then divides the chosen unit's size by each other size. exactSize folds a chain of '*'
 * and '/' terms left to right, and exactDecimal reads each literal as its digits over a power of
 * ten.
 */
#include "mainwindow/converter/UnitTables.h"

#include <QHash>

namespace {

// A unit's tape name, and its size in the category's common unit as decimal literals joined by '*'
// and '/'.
struct UnitSize {
    const char* name;
    const char* size;
};

struct CategoryTable {
    const char* name;
    QList<UnitSize> units;
};

// Sizes by definition: inch 0.0254 m, pound 0.45359237 kg, US gallon 231
// cubic inches, US bushel 2150.42 cubic inches, light year 9460730472580800 m,
// nautical mile 1852 m, Mach 343 m/s, month 30 days, year 365 days, the
// binary and decimal data units by their prefixes.  The common unit of each
// category is the one whose size is "1".
const QList<CategoryTable>& tables()
{
    // The unit order here is the order of the names in categories() and of the entries factorRow
    // returns, so an index means the same unit in both. Milliliters at 1/16.387064 means 16.387064
    // millilitres to the cubic inch.
    static const QList<CategoryTable> t = {
        {"Length",   // metres
         {{"Inches", "0.0254"},
          {"Feet", "0.3048"},
          {"Yards", "0.9144"},
          {"Miles", "1609.344"},
          {"Millimeters", "0.001"},
          {"Centimeters", "0.01"},
          {"Meters", "1"},
          {"Kilometers", "1000"},
          {"Nautical Miles", "1852"},
          {"Light Years", "9460730472580800"}}},
        {"Volume",   // cubic inches
         {{"Teaspoons", "231/768"},
          {"Tablespoons", "231/256"},
          {"Fluid Ounces", "231/128"},
          {"Cups", "231/16"},
          {"Pints", "231/8"},
          {"Quarts", "231/4"},
          {"Gallons", "231"},
          {"Cu.Inches", "1"},
          {"Cu.Feet", "1728"},
          {"Cu.Yards", "46656"},
          {"Milliliters (cc)", "1/16.387064"},
          {"Liters", "1000/16.387064"},
          {"Cu.Meters", "1000000/16.387064"},
          {"Bushels", "2150.42"}}},
        {"Weight",   // kilograms
         {{"Ounce", "0.45359237/16"},
          {"Pounds", "0.45359237"},
          {"Tons", "0.45359237*2000"},
          {"Milligrams", "0.000001"},
          {"Grams", "0.001"},
          {"Kilograms", "1"},
          {"Metric Tons", "1000"},
          {"Stones", "0.45359237*14"},
          {"Carats", "0.0002"}}},
        {"Area",   // square metres
         {{"Sq.Inches", "0.0254*0.0254"},
          {"Sq.Feet", "0.3048*0.3048"},
          {"Sq.Yards", "0.9144*0.9144"},
          {"Sq.Miles", "1609.344*1609.344"},
          {"Sq.Millimeters", "0.000001"},
          {"Sq.Centimeters", "0.0001"},
          {"Sq.Meters", "1"},
          {"Sq.Kilometers", "1000000"},
          {"Hectares", "10000"},
          {"Acres", "0.3048*0.3048*43560"}}},
        {"Speed",   // metres per second
         {{"Inches/Sec", "0.0254"},
          {"Feet/Sec", "0.3048"},
          {"Feet/Min", "0.3048/60"},
          {"Miles/Hr", "1609.344/3600"},
          {"Centimeters/Sec", "0.01"},
          {"Meters/Sec", "1"},
          {"Meters/Min", "1/60"},
          {"Kilometers/Hr", "1000/3600"},
          {"Knots", "1852/3600"},
          {"Mach", "343"}}},
        {"Time",   // seconds
         {{"Seconds", "1"},
          {"Minutes", "60"},
          {"Hours", "3600"},
          {"Days", "86400"},
          {"Weeks", "86400*7"},
          {"Months (30 Days)", "86400*30"},
          {"Years (365 Days)", "86400*365"}}},
        {"Data Storage",   // bits
         {{"Bit", "1"},
          {"Nibble", "4"},
          {"Byte", "8"},
          {"Word", "16"},
          {"Quad", "64"},
          {"Block", "4096"},
          {"Kilobit (Kb)", "1024"},
          {"Kilobyte-Binary (KiB)", "8*1024"},
          {"Kilobyte-Decimal (KB)", "8*1000"},
          {"Megabit (Mb)", "1048576"},
          {"Megabyte-Binary (MiB)", "8*1048576"},
          {"Megabyte-Decimal (MB)", "8*1000000"},
          {"Gigabit (Gb)", "1073741824"},
          {"Gigabyte-Binary (GiB)", "8*1073741824"},
          {"Gigabyte-Decimal (GB)", "8*1000000000"},
          {"Terabit (Tb)", "1099511627776"},
          {"Terabyte-Binary (TiB)", "8*1099511627776"},
          {"Terabyte-Decimal (TB)", "8*1000000000000"}}},
        {"Data Transfer",   // bits per second
         {{"Bits/Second (bps)", "1"},
          {"Bytes/Second (Bps)", "8"},
          {"Kilobits/Second (Kbps)", "1000"},
          {"KiloBytes/Second (KBps)", "8*1000"},
          {"Megabits/Second (Mbps)", "1000000"},
          {"MegaBytes/Second (MBps)", "8*1000000"},
          {"Gigabits/Second (Gbps)", "1000000000"},
          {"GigaBytes/Second (GBps)", "8*1000000000"},
          {"Terabits/Second (Tbps)", "1000000000000"},
          {"TeraBytes/Second (TBps)", "8*1000000000000"}}},
    };
    return t;
}

// Finds a table by its exact name; Temperature has no table, so it gives nullptr.
const CategoryTable* table(const QString& name)
{
    for (const CategoryTable& t : tables()) {
        if (name == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

// One decimal literal ("1609.344") as an exact fraction.
UnitTables::Fraction exactDecimal(const QString& text)
{
    // For "1609.344", point is 4 and places is 8 - 4 - 1 = 3, so digits "1609344" over 10^3 gives
    // 1609344/1000; a literal with no point gets denominator 1.
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    QString digits = trimmed;
    qsizetype places = 0;
    if (point >= 0) {
        places = trimmed.size() - point - 1;
        digits.remove(point, 1);
    }
    BigNumber denominator(1);
    for (qsizetype i = 0; i < places; ++i)
        denominator *= BigNumber(10);
    return {BigNumber::fromString(digits, 10), denominator};
}

}   // namespace

// Folds the terms left to right with no precedence, starting from 1/1, each operator applying to
// the term after it: "1000/16.387064" gives 1000/1, then times 1000000/16387064, so
// 1000000000/16387064.
UnitTables::Fraction UnitTables::exactSize(const QString& text)
{
    Fraction result{BigNumber(1), BigNumber(1)};
    QChar op = QLatin1Char('*');
    qsizetype start = 0;
    // i runs up to text.size() itself so that the last term, which no operator ends, is folded
    // too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('*') && text[i] != QLatin1Char('/'))
            continue;
        const Fraction term = exactDecimal(text.mid(start, i - start));
        if (op == QLatin1Char('*')) {
            result.numerator *= term.numerator;
            result.denominator *= term.denominator;
        } else {
            result.numerator *= term.denominator;
            result.denominator *= term.numerator;
        }
        // The operator just met applies to the next term; start moves past it.
        if (i < text.size())
            op = text[i];
        start = i + 1;
    }
    return result;
}

const QList<UnitTables::Category>& UnitTables::categories()
{
    // Built on the first call: Temperature first with byFormula true, then one entry per table, in
    // table order, carrying its unit names.
    static const QList<Category> list = [] {
        QList<Category> l;
        l.append({QStringLiteral("Temperature"),
                  {QStringLiteral("Fahrenheit"), QStringLiteral("Celsius"), QStringLiteral("Kelvin")},
                  true});
        for (const CategoryTable& t : tables()) {
            QStringList names;
            for (const UnitSize& u : t.units)
                names.append(QString::fromUtf8(u.name));
            l.append({QString::fromUtf8(t.name), names, false});
        }
        return l;
    }();
    return list;
}

const UnitTables::Category* UnitTables::category(const QString& name)
{
    // The name must match exactly, case included; there are nine categories to search.
    for (const Category& c : categories()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

QList<BigNumber> UnitTables::factorRow(const QString& categoryName, int unit)
{
    const CategoryTable* t = table(categoryName);
    // An unknown category, Temperature, or an index outside the table gives an empty list.
    if (!t || unit < 0 || unit >= t->units.size())
        return {};
    // The exact sizes of a category never change; read them once.
    static QHash<QString, QList<Fraction>> cache;
    // Keyed by category name: the first call for a category parses every size in it, and later
    // calls reuse those fractions.
    auto it = cache.find(categoryName);
    if (it == cache.end()) {
        QList<Fraction> sizes;
        for (const UnitSize& u : t->units)
            sizes.append(exactSize(QString::fromUtf8(u.size)));
        it = cache.insert(categoryName, sizes);
    }
    const QList<Fraction>& sizes = *it;
    const Fraction& own = sizes[unit];
    QList<BigNumber> row;
    row.reserve(sizes.size());
    // From Feet, the Inches entry is (3048 * 10000) / (10000 * 254) = 12, and the Feet entry
    // itself is 1.
    for (const Fraction& other : sizes) {
        // own / other, from whole numbers: one rounding, in the division.
        row.append((own.numerator * other.denominator) / (own.denominator * other.numerator));
    }
    return row;
}
