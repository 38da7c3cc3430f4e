#pragma once

// Where the help pages live and how a topic's page is addressed.
//
// The help folder holds "toc.inc" (the contents) and "index.html" (the
// pages, one anchor per topic).  It is "help/" beside the executable in a
// build tree, or "share/abacor/help" of the installed data folder.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace HelpLocation {

// The folders searched for the help, in order: "help" beside the executable,
// "../share/abacor/help" from the executable's folder (a relocated install),
// then the data folder the program was installed to.
QStringList candidateFolders(const QString& executableDir, const QString& installDataDir);

// The first candidate that holds "toc.inc" or "index.html"; empty when none does.
QString findHelpFolder(const QString& executableDir, const QString& installDataDir);

// The help folder of the running program (empty when it has none).
QString helpFolder();

// Tests run the program "from" another folder: every later helpFolder() call
// searches from `dir` instead of the executable's folder.  An empty text
// restores the real folder.
void setExecutableDirForTesting(const QString& dir);

// The address of "index.html" in `folder` at the anchor `key` (no anchor
// when `key` is empty).  Built from the file path, so blanks, "#", "%" and
// "?" in the folder's path are escaped properly.
QUrl pageUrl(const QString& folder, const QString& key = QString());

}   // namespace HelpLocation
