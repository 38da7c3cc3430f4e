#pragma once

// Helpers shared by the tests.  TestMain has already pointed HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME at a fresh temporary folder, created the
// QApplication (an AbacorApplication) and installed a ScriptedDialogService.

#include <QString>

namespace TestEnv {

// The temporary folder that stands in for the user's home.
QString homeDir();

// Closes App's database, removes the database file and opens a new one at
// the default location (a first start).  Returns the file's path.
QString freshDatabase();

// Where tests write screenshots for a person to look at (created on demand).
QString screenshotDir();

}   // namespace TestEnv
