/*
 * Carries out the geometry calculation and words its notices and tape block. calculate refuses a
 * zero input before any arithmetic, then multiplies the inputs in exact arithmetic and reports a
 * result a double cannot hold. The notice texts and tapeBlock turn the kind, system and unit rows
 * into text.
 */
#include "geometry/GeometryCalculation.h"

#include "platform/BigNumber.h"

#include <cmath>
#include <limits>

namespace Geometry {

Outcome calculate(int dimensions, const Calculation& c)
{
    Outcome out;
    for (int i = 0; i < c.inputs.size(); ++i) {
        // This is checked before any product, so the first zero decides: inputs 3, 0, 0 give
        // zeroInput 1.
        if (c.inputs.at(i) == 0) {
            out.kind = Outcome::Kind::ZeroInput;
            out.zeroInput = i;
            return out;
        }
    }
    // Worked out exactly, so that only a result beyond a double is refused:
    // the product in inches or millimetres may be far larger than the result
    // in miles or kilometres.
    try {
        BigNumber product(1);
        for (int i = 0; i < c.inputs.size(); ++i) {
            // An input with no matching entry in inputRows gets -1, the row for no unit.
            const int row = i < c.inputRows.size() ? c.inputRows.at(i) : -1;
            product *= BigNumber(c.inputs.at(i)) * BigNumber(lengthFactor(c.system, row));
        }
        out.value = (product / BigNumber(resultDivisor(c.system, dimensions, c.resultRow))).nearestDouble();
    } catch (const BigNumberError&) {
        out.value = std::numeric_limits<double>::infinity();
    }
    if (!std::isfinite(out.value)) {
        out.kind = Outcome::Kind::NotFinite;
        out.value = 0;
    }
    return out;
}

QString tooLargeTitle() { return QStringLiteral("Number Too Large"); }

QString tooLargeInputText(int input)
{
    return QStringLiteral("The %1 is too large a number to calculate with.  Please enter a smaller number.")
        .arg(Kind::inputName(input));
}

QString tooLargeResultText(const Kind& kind)
{
    return QStringLiteral("The %1 is too large a number to show.  Please choose a larger unit or enter smaller "
                          "numbers.")
        .arg(kind.name.toLower());
}

QList<TapeLine> tapeBlock(const Kind& kind, System system, const QStringList& inputTexts, const QList<int>& inputRows,
                          const QString& resultText, int resultRow)
{
    auto bold = [](const QString& label) { return QStringLiteral("<B>") + label + QStringLiteral(": </B>"); };
    QList<TapeLine> lines;
    lines.append({kind.tapeTitle(), QStringLiteral("BLUE")});
    for (int i = 0; i < inputTexts.size(); ++i) {
        // Uses the same -1 rule as calculate for inputs beyond inputRows.
        const int row = i < inputRows.size() ? inputRows.at(i) : -1;
        lines.append({bold(Kind::inputName(i)) + inputTexts.at(i) + lengthSuffix(system, row), QString()});
    }
    lines.append(
        {bold(QStringLiteral("Result")) + resultText + resultSuffix(system, kind.dimensions, resultRow), QString()});
    lines.append({QString(), QString()});
    return lines;
}

}   // namespace Geometry
