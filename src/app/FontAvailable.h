#pragma once

// Whether a font family is installed (letter case ignored).  Needs the
// font database, so it lives with the windows, not in the logic layer.

#include <QString>

namespace Globals {

bool FontAvailable(const QString& name);

}   // namespace Globals
