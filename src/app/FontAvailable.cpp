/*
 * Checks whether a font family is installed by comparing the name to each family in the font
 * database, ignoring letter case.
 */
#include "app/FontAvailable.h"

#include <QFontDatabase>
#include <QStringList>

namespace Globals {

bool FontAvailable(const QString& name)
{
    // An empty name matches no family.
    if (name.isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}   // namespace Globals
