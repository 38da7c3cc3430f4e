#pragma once

// The unit converter's arithmetic: a value in one unit to the rows of the
// conversion table, all in BigNumber arithmetic.  No window is involved;
// the main window's "Cnv" key writes the rows to the tape.

#include "platform/BigNumber.h"

#include <QList>
#include <QString>

#include <optional>

class UnitConverter {
public:
    struct Row {
        QString label;   // the tape label ("Inches", "Fehrenheit")
        BigNumber value;
    };

    // The rows for `value` given in `unit` of `category`, in tape order.
    //  * Factor categories: one row per unit of the category, the chosen unit
    //    included (value times the unit's factor).
    //  * Temperature: the two other scales, by formula.  The Fahrenheit row
    //    is labelled "Fehrenheit", as the tape has always called it.
    // nullopt when the category or the unit is not known.
    static std::optional<QList<Row>> convert(const QString& category, const QString& unit, const BigNumber& value);
};
