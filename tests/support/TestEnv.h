#pragma once

// Helpers shared by the tests.  TestMain has already pointed HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME at a fresh temporary folder, created the
// QApplication (an AbacorApplication) and installed a ScriptedDialogService.

#include <QString>

namespace TestEnv {

// How long a test waits for something that is bound to happen (a window
// shown, a reply, a child program's window): far beyond what a loaded
// machine needs, since a wait on the event itself ends as soon as it comes.
// A time limit that is what a test checks is set on a manual clock instead.
constexpr int kPatienceMs = 120000;

// The temporary folder that stands in for the user's home.
QString homeDir();

// Closes App's database, removes the database file and opens a new one at
// the default location (a first start).  Returns the file's path.
QString freshDatabase();

// Where tests write screenshots for a person to look at (created on demand).
QString screenshotDir();

}   // namespace TestEnv
