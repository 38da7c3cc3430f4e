// The File pop-up of the main window: open and save the tape as a text
// file, print it, and quit.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/Globals.h"
#include "controls/Window_Acknowledge.h"
#include "controls/Window_Verify.h"
#include "mainwindow/tape/TapeFile.h"
#include "mainwindow/tape/TapeList.h"
#include "mainwindow/tape/TapeReport.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// Holds the native path of the file last opened or saved, not just its folder; folderOf() strips
// the file name.
const QString kFolderPref = QStringLiteral("TapeExportFolder");
const QString kFilter = QStringLiteral("Text File (*.txt)");

// The file last chosen in either dialog, or the Documents folder.
QString lastTapeLocation()
{
    const QString documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return App::instance().GetPrefs(kFolderPref, documents);
}

// The folder part of the stored location (it names the last file chosen).
QString folderOf(const QString& location)
{
    const QFileInfo info(QDir::fromNativeSeparators(location));
    // A stored folder, like the Documents default, is used as it is; a stored file gives its
    // folder, so ".../tapes/Abacor_Tape.txt" yields ".../tapes".
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void openTapeFile(Window_Main& w)
{
    const QString path = DialogService::instance().openFileName(
        &w, QStringLiteral("Select Abacor Tape file to load"), folderOf(lastTapeLocation()), kFilter);
    if (path.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(path);
    // The location is remembered before reading, so the next dialog starts in this folder even
    // when the read fails.
    App::instance().SetPrefs(kFolderPref, native);

    // The whole file is read before any row is added.
    QStringList rows;
    QString error;
    if (!TapeFile::load(path, &rows, &error)) {
        Window_Acknowledge::Show(QStringLiteral("Tape not loaded"),
                                 QStringLiteral("Abacor could not read ") + native + QStringLiteral(": ") + error);
        return;
    }
    // The list gets rows only after load returned true, so a file that cannot be read leaves the
    // tape untouched.
    w.Listbox_Tape->addRows(rows);
    Window_Acknowledge::Show(QStringLiteral("Success!"),
                             QStringLiteral("Tape has been imported successfully from ") + native);
}

void saveTapeFile(Window_Main& w)
{
    // The first row is the blank row a clear leaves and is never saved, so a tape of fewer than
    // two rows has nothing to write.
    if (w.Listbox_Tape->RowCount() < 2) {
        Window_Acknowledge::Show(QStringLiteral("Tape is blank"), QStringLiteral("Sorry - There is nothing to save."));
        return;
    }
    // The time is taken before the dialog, so the header carries the moment Save was chosen.
    const QDateTime when = Clock::instance().now();
    const QString suggested = QDir(folderOf(lastTapeLocation())).filePath(QStringLiteral("Abacor_Tape.txt"));
    QString path = DialogService::instance().saveFileName(&w, QStringLiteral("Save File As"), suggested, kFilter);
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".txt": "tape" becomes "tape.txt", while "tape.log" is
    // kept.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".txt");
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path)) {
            // The answer is read back from Globals::Okay.
            Window_Verify::Ask(QStringLiteral("Save File As"),
                               QDir::toNativeSeparators(path) + QStringLiteral(" already exists.  Replace it?"));
            if (!Globals::Okay)
                return;
        }
    }
    const QString native = QDir::toNativeSeparators(path);
    App::instance().SetPrefs(kFolderPref, native);

    QString error;
    // mid(1) leaves out that first blank row.
    if (!TapeFile::save(path, TapeFile::header(when), w.Listbox_Tape->rows().mid(1), &error)) {
        Window_Acknowledge::Show(QStringLiteral("Tape not saved"),
                                 QStringLiteral("Abacor could not save the tape to ") + native + QStringLiteral(": ") + error);
        return;
    }
    Window_Acknowledge::Show(QStringLiteral("Success!"), QStringLiteral("Tape has been exported successfully to ") + native);
}

void printTape(Window_Main& w)
{
    QPrinter printer;
    // The printer is set up before the dialog, so the dialog opens with those settings.
    TapeReport::preparePrinter(printer);
    const QDateTime when = Clock::instance().now();
    if (!DialogService::instance().printDialog(printer, nullptr))
        return;
    TapeReport::print(printer, w.Listbox_Tape->rows().mid(1), when);
}

}  // namespace

QPoint Window_Main::tapeMenuPoint(const ZQ_CalcButton* key) const
{
    // The bottom-left corner of the key in screen coordinates, so the menu opens just below it.
    return key->mapToGlobal(QPoint(0, key->height()));
}

QString Window_Main::tapeMenuChoice(QMenu& menu, const ZQ_CalcButton* key)
{
    const QAction* chosen = DialogService::instance().popupMenu(menu, tapeMenuPoint(key));
    // A dismissed menu yields an empty name, which matches no choice.
    return chosen ? chosen->objectName() : QString();
}

void Window_Main::ZQ_CalcButton_MenuFile_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    QMenu menu(this);
    // "-" becomes a separator; every action's object name is its own text, which is what the
    // choice is compared with.
    for (const char* name : {"Open", "Save", "Print", "-", "Exit"}) {
        if (name[0] == '-')
            menu.addSeparator();
        else
            menu.addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    }
    const QString choice = tapeMenuChoice(menu, ZQ_CalcButton_MenuFile);
    // The comparison ignores case, so a name that differs only in case still matches.
    auto is = [&](const char* name) { return choice.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Open")) {
        openTapeFile(*this);
    } else if (is("Save")) {
        saveTapeFile(*this);
    } else if (is("Print")) {
        printTape(*this);
    } else if (is("Exit")) {
        // The same quit as the menu bar's Quit item.
        if (QAction* quit = MenuBar ? MenuBar->item(QStringLiteral("FileQuit")) : nullptr)
            quit->trigger();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
}
