#pragma once

// The file dialogs of the windows' exports and imports, and the one way a
// window saves a file the user chooses.
//
// A FileKind says where the dialogs for one kind of file open and what they
// offer: the preference that remembers the native path of the file last
// chosen in either dialog (the Documents folder until one is chosen), the
// dialogs' filter, and the suffix a name typed without one gets.
//
//   const FileKind kTapeFile{QStringLiteral("TapeExportFolder"), QStringLiteral("Text File (*.txt)"),
//                            QStringLiteral("txt")};
//   FileFlow::save(this, QStringLiteral("Save File As"), QStringLiteral("Abacor_Tape.txt"), kTapeFile,
//                  [&] { return TapeFile::encode(header, rows); },
//                  {QStringLiteral("Tape has been exported successfully to "), QStringLiteral("Tape not saved"),
//                   QStringLiteral("Abacor could not save the tape to ")});
//
// Every dialog and notice goes through the DialogService.

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

struct FileKind {
    QString prefKey;   // e.g. "TapeExportFolder"
    QString filter;    // e.g. "Text File (*.txt)"
    QString suffix;    // e.g. "txt", without the point
};

namespace FileFlow {

// The remembered file (native path), or the Documents folder.
QString lastLocation(const FileKind& kind);
// The folder a remembered location stands for: the location itself when it
// is a folder, else the folder that holds it.
QString folderOf(const QString& location);

// The open dialog in the remembered folder.  A chosen file is remembered at
// once (before it is read); the result is its path, or empty when cancelled.
QString askOpenPath(QWidget* parent, const QString& caption, const FileKind& kind);

// The save dialog with `suggestedName` in the remembered folder.  A name
// without a suffix gets the kind's; when a file of that longer name exists,
// the user is asked whether to replace it (the dialog asked only about the
// name as typed).  The chosen file is remembered at once, before it is
// written.  The result is its path, or empty when cancelled or not replaced.
QString askSavePath(QWidget* parent, const QString& caption, const QString& suggestedName, const FileKind& kind);

// The notices after a save: "Success!" with `successText` followed by the
// native path; or `failureTitle` with `failureText`, the native path, ": "
// and the reason.
struct SaveNotices {
    QString successText;
    QString failureTitle;
    QString failureText;
};

// The whole save: askSavePath, then the bytes `contents` gives written
// through SafeFile (an old file is replaced only once all of the new one is
// on the disk), then the notice.  The program's own database file is never
// written over: choosing it gives the failure notice.  True only when the
// file was written.
bool save(QWidget* parent, const QString& caption, const QString& suggestedName, const FileKind& kind,
          const std::function<QByteArray()>& contents, const SaveNotices& notices);

}   // namespace FileFlow
