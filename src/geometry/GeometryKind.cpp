/*
 * Builds the titles and preference keys of the two calculator kinds from their name. It also holds
 * one shared Kind each for area and volume.
 */
#include "geometry/GeometryKind.h"

namespace Geometry {

QString Kind::inputName(int input)
{
    switch (input) {
    case 0: return QStringLiteral("Length");
    case 1: return QStringLiteral("Width");
    case 2: return QStringLiteral("Depth");
    // Any index other than 0 to 2 gives empty text, so inputKey then reduces to the bare name.
    default: return QString();
    }
}

QString Kind::standardKey() const { return name + QStringLiteral("Standard"); }
QString Kind::inputKey(int input) const { return name + inputName(input); }
QString Kind::inputListKey(int input) const { return name + inputName(input) + QStringLiteral("List"); }
QString Kind::resultListKey() const { return name + QStringLiteral("ResultList"); }

QString Kind::windowTitle() const { return name + QStringLiteral(" Calculator"); }
QString Kind::headerTitle() const { return QStringLiteral("Abacor ") + name + QStringLiteral(" Calculator"); }
QString Kind::tapeTitle() const { return QStringLiteral("<B>") + name + QStringLiteral(" Calculation...</B>"); }

const Kind& areaKind()
{
    // Built on the first call and shared by every caller for the rest of the program's run.
    static const Kind kind{2, QStringLiteral("Area")};
    return kind;
}

const Kind& volumeKind()
{
    static const Kind kind{3, QStringLiteral("Volume")};
    return kind;
}

}   // namespace Geometry
