// The File pop-up of the main window: open and save the tape as a text
// file, print it, and quit.

#include "mainwindow/shell/Window_Main.h"

#include "app/MainMenuBar.h"
#include "controls/FileFlow.h"
#include "controls/PrintJob.h"
#include "controls/Window_Acknowledge.h"
#include "mainwindow/tape/TapeFile.h"
#include "mainwindow/tape/TapeList.h"
#include "mainwindow/tape/TapeReport.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

namespace {

// One file kind serves both open and save, so both dialogs offer the same text-file filter and
// extension.
const FileKind kTapeFile{QStringLiteral("TapeExportFolder"), QStringLiteral("Text File (*.txt)"),
                         QStringLiteral("txt")};

}   // namespace

void Window_Main::openTapeFile(Window_Main& w)
{
    // An empty path means the dialog was cancelled.
    const QString path = FileFlow::askOpenPath(&w, QStringLiteral("Select Abacor Tape file to load"), kTapeFile);
    if (path.isEmpty())
        return;
    // The native form is only for the messages; loading uses the path as returned.
    const QString native = QDir::toNativeSeparators(path);

    // The file is read line by line into the tape's own store; its rows
    // show only once the whole file was read, and a file refused half-way
    // leaves the tape as it was.
    QString error;
    if (!w.Listbox_Tape->appendWith([&](TapeRows& rows) { return TapeFile::load(path, rows, &error); })) {
        // error holds whatever text TapeFile::load left there when it failed.
        Window_Acknowledge::Show(QStringLiteral("Tape not loaded"),
                                 QStringLiteral("Abacor could not read ") + native + QStringLiteral(": ") + error, &w);
        return;
    }
    Window_Acknowledge::Show(QStringLiteral("Success!"),
                             QStringLiteral("Tape has been imported successfully from ") + native, &w);
}

void Window_Main::saveTapeFile(Window_Main& w)
{
    // Row 0 is not written by save or print (both take rows from 1), so with fewer than two rows
    // there is nothing to save.
    if (w.Listbox_Tape->RowCount() < 2) {
        Window_Acknowledge::Show(QStringLiteral("Tape is blank"), QStringLiteral("Sorry - There is nothing to save."),
                                 &w);
        return;
    }
    // The time is taken once, before the dialog, and the encoding lambda captures it by reference,
    // so the header carries the moment Save was chosen whenever FileFlow runs the lambda.
    const QDateTime when = Clock::instance().now();
    FileFlow::save(&w, QStringLiteral("Save File As"), QStringLiteral("Abacor_Tape.txt"), kTapeFile,
                   [&] { return TapeFile::encode(TapeFile::header(when), w.Listbox_Tape->tapeRows().from(1)); },
                   {QStringLiteral("Tape has been exported successfully to "), QStringLiteral("Tape not saved"),
                    QStringLiteral("Abacor could not save the tape to ")});
}

void Window_Main::printTape(Window_Main& w)
{
    // The job prints at the report's resolution; a false choose means the print dialog was
    // cancelled, and rows again start at 1.
    PrintJob job(TapeReport::kDotsPerInch);
    if (!job.choose(&w))
        return;
    TapeReport::print(job.device(), w.Listbox_Tape->tapeRows().from(1), job.when());
    job.finish(&w);
}

QPoint Window_Main::tapeMenuPoint(const ZQ_CalcButton* key) const { return key->mapToGlobal(QPoint(0, key->height())); }

QString Window_Main::tapeMenuChoice(QMenu& menu, const ZQ_CalcButton* key)
{
    // A dismissed menu yields an empty name, which matches no item in the handlers.
    const QAction* chosen = DialogService::instance().popupMenu(menu, tapeMenuPoint(key));
    return chosen ? chosen->objectName() : QString();
}

void Window_Main::ZQ_CalcButton_MenuFile_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    QMenu menu(this);
    // "-" stands for a separator; every other name is both the caption and the object name matched
    // below.
    for (const char* name : {"Open", "Save", "Print", "-", "Exit"}) {
        if (name[0] == '-')
            menu.addSeparator();
        else
            menu.addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    }
    const QString choice = tapeMenuChoice(menu, ZQ_CalcButton_MenuFile);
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
