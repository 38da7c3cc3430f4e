#pragma once

// The unit converter's categories, their units in menu order, and each
// unit's factor row.
//
// Every unit of a factor category has a size in one common unit of its
// category, written as an exact product and quotient of decimal numbers
// ("0.45359237*14" for a stone in kilograms, "1852/3600" for a knot in
// metres per second).  A factor is the ratio of two sizes, computed from
// the exact integers behind those texts with one rounding only, so every
// factor is the correctly rounded 256-bit value of the true ratio.

#include "platform/BigNumber.h"

#include <QList>
#include <QString>
#include <QStringList>

class UnitTables {
public:
    struct Category {
        QString name;        // menu caption and the tag of its unit items
        QStringList units;   // unit names: menu captions and tape labels
        bool byFormula;      // Temperature: converted by formula, no factor rows
    };

    // The nine categories in menu order: Temperature, Length, Volume, Weight,
    // Area, Speed, Time, Data Storage, Data Transfer.
    static const QList<Category>& categories();

    // The category with that name, or nullptr.
    static const Category* category(const QString& name);

    // The factor row of unit `unit` (its index in the category's list):
    // entry j is how many of unit j make one of unit `unit`; the row's own
    // entry is exactly 1.  Empty for a formula category or an unknown unit.
    static QList<BigNumber> factorRow(const QString& categoryName, int unit);

    // A size text read as an exact fraction: numerator and denominator are
    // whole numbers held exactly.  The text is decimal numbers joined by
    // "*" and "/", evaluated left to right.  Exposed for the tests.
    struct Fraction {
        BigNumber numerator;
        BigNumber denominator;
    };
    static Fraction exactSize(const QString& text);
};
