#pragma once

// What sets the area calculator and the volume calculator apart, so that
// one implementation serves both: the number of dimensions, the name that
// begins their titles and preference keys, and the inputs.

#include <QString>

namespace Geometry {

struct Kind {
    int dimensions = 2;   // 2: length x width; 3: length x width x depth
    QString name;         // "Area" or "Volume"

    // "Length", "Width", "Depth" for input 0, 1, 2.
    static QString inputName(int input);

    // Preference keys: "AreaStandard", "AreaLength", "AreaLengthList",
    // "AreaResultList", and the same with "Volume".
    QString standardKey() const;
    QString inputKey(int input) const;
    QString inputListKey(int input) const;
    QString resultListKey() const;

    // "Area Calculator", "Abacor Area Calculator", "<B>Area Calculation...</B>".
    QString windowTitle() const;
    QString headerTitle() const;
    QString tapeTitle() const;
};

const Kind& areaKind();
const Kind& volumeKind();

}   // namespace Geometry
