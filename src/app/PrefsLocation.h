#pragma once

// Where the settings file lies, looked at before it is opened: the default
// folder made where it is missing, and what keeps SQLite from reaching the
// file.  Nothing is made where a link of the settings file leads.

#include <QString>

namespace PrefsLocation {

// Makes the folder of the default settings file (App::defaultDatabasePath)
// and each folder above it that is missing, as the XDG data folder names
// them: a link on the way is followed where it leads to a folder, and
// nothing is made where it leads nowhere.  The settings file's own link, if
// it is one, plays no part.  False, with `why` (the folder and the
// system's reason), when a folder is missing and cannot be made.
bool makeDefaultFolder(QString* why);

// What keeps the settings file `file` (the file SQLite opens for `given`,
// Database::fileOpenedFor) from being opened or made, as the start-up
// notice says it: a name that cannot be reached (a link loop, a folder that
// may not be searched), or a file not made yet whose folder is missing.
// Empty when the file is there or its folder is.
QString problem(const QString& given, const QString& file);

}   // namespace PrefsLocation
