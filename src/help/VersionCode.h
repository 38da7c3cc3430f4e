#pragma once

// The nine-digit version codes of the update check's version file:
// major, minor and patch as two digits each, a stage digit (0 development,
// 1 alpha, 2 beta, 3 final) and the prerelease number as two digits.
// "040300203" is 4.3.0, beta 3.

#include <QString>

namespace VersionCode {

// "major.minor.patch" from the first six digits, without leading zeros
// ("100205..." gives "10.2.5").  Digits that are missing or not numbers
// count 0.
QString versionText(const QString& code);

// The version of a prerelease with its stage: " (Dev n)", " (Alpha n)" or
// " (Beta n)" after versionText, n being the last two characters read as a
// number; any other stage adds nothing.  An empty code gives empty text
// (the version file named no prerelease).
QString prereleaseText(const QString& code);

}   // namespace VersionCode
