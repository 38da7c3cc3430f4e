#pragma once

// The calculation behind the Calculate button of both geometry windows:
// every input times its unit's factor (to inches or millimetres), the
// product of all inputs in input order, divided by the result unit's square
// or cube, worked out exactly and then taken to the nearest double; and the
// block of tape lines that records it.

#include "geometry/GeometryKind.h"
#include "geometry/GeometryUnits.h"

#include <QList>
#include <QString>

namespace Geometry {

struct Calculation {
    System system = System::Standard;
    QList<double> inputs;   // the values of the fields, length first
    QList<int> inputRows;   // the unit row beside each field (-1: none)
    int resultRow = 0;      // the result unit's row (-1: none)
};

struct Outcome {
    enum class Kind {
        ZeroInput,   // an input is exactly 0: nothing is computed
        NotFinite,   // the result is beyond a double: nothing to show
        Value,
    };
    Kind kind = Kind::Value;
    int zeroInput = -1;   // with ZeroInput: the first input that is 0
    double value = 0;     // with Value: the result in the result unit
};

Outcome calculate(int dimensions, const Calculation& calculation);

// The notices of a calculation refused for a number a double cannot hold:
// an input ("Length", "Width", "Depth" as `input` 0 to 2) or the result.
QString tooLargeTitle();
QString tooLargeInputText(int input);
QString tooLargeResultText(const Kind& kind);

// One call of the tape writer: the line and its colour name.
struct TapeLine {
    QString text;
    QString colour;
    bool operator==(const TapeLine&) const = default;
};

// The block a calculation writes: the blue title, one bold-labelled line per
// input ("<B>Length: </B>12 ft"), the result line ("<B>Result: </B>108
// sq.ft") and an empty line.  The texts are written as given, followed by
// the unit suffix of their row.
QList<TapeLine> tapeBlock(const Kind& kind, System system, const QStringList& inputTexts, const QList<int>& inputRows,
                          const QString& resultText, int resultRow);

}   // namespace Geometry
