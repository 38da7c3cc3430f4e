/*
 * Runs the loan window's import and export commands. A pop-up menu picks the command, and each
 * command opens a file dialog, turns the chosen path into native form for its notices and reports
 * each outcome through Window_Acknowledge. startFolder and remember share the preference
 * kLocationPref, so each dialog opens where the last chosen file lay. Export gathers the bytes
 * with LoanTransfer::collect and writes them with SafeFile; import reads the file with
 * LoanTransfer::readFile and stores its lines with LoanTransfer::store.
 */
#include "loans/profiles/LoanExchange.h"

#include "app/App.h"
#include "controls/Window_Acknowledge.h"
#include "loans/profiles/LoanProfileActions.h"
#include "loans/profiles/LoanTransfer.h"
#include "platform/DialogService.h"
#include "platform/SafeFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace LoanExchange {

namespace {

const QString kLocationPref = QStringLiteral("LoanExportFolder");
const QString kFilter = QStringLiteral("CSV File (*.csv)");
const QString kSuggestedName = QStringLiteral("Abacor_Loans.csv");

// The folder a dialog opens in: that of the file last chosen, else the
// Documents folder (also when the remembered folder is gone).
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The preference holds the last chosen file in native separators. It is converted back before
    // QFileInfo looks at it, and the Documents folder is the default when nothing is stored.
    const QFileInfo info(
        QDir::fromNativeSeparators(App::instance().GetPrefs(kLocationPref, QDir::toNativeSeparators(documents))));
    // A stored file path gives the folder that holds it; if that folder no longer exists, the
    // dialog falls back to Documents.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QFileInfo(folder).isDir() ? folder : documents;
}

QString remember(const QString& path)
{
    // The native form is both stored and returned, so the notices show the path as the platform
    // writes it.
    const QString native = QDir::toNativeSeparators(path);
    App::instance().SetPrefs(kLocationPref, native);
    return native;
}

}   // namespace

Command chooseCommand(const QPoint& globalPos)
{
    QMenu menu;
    // The actions are told apart by object name rather than by caption, so the captions can change
    // without touching the checks below.
    QAction* import = menu.addAction(QStringLiteral("Import loans from file"));
    import->setObjectName(QStringLiteral("Import"));
    QAction* exportAction = menu.addAction(QStringLiteral("Export Selected Loans"));
    exportAction->setObjectName(QStringLiteral("Export"));
    const QAction* chosen = DialogService::instance().popupMenu(menu, globalPos);
    // A dismissed menu gives a null action, which means no command.
    if (!chosen)
        return Command::None;
    if (chosen->objectName() == QLatin1String("Import"))
        return Command::Import;
    if (chosen->objectName() == QLatin1String("Export"))
        return Command::Export;
    return Command::None;
}

void exportProfiles(LoanStore& store, const QList<qint64>& ids, QWidget* parent)
{
    if (ids.isEmpty()) {
        Window_Acknowledge::Show(QStringLiteral("No Loans Selected"),
                                 QStringLiteral("Please select the loans you wish to export.  You can multi-select "
                                                "using the normal <Ctrl> or <Shift> methods."),
                                 parent);
        return;
    }
    const QString path = DialogService::instance().saveFileName(parent, QStringLiteral("Save File As"),
                                                                QDir(startFolder()).filePath(kSuggestedName), kFilter);
    // A cancelled dialog gives an empty path, and nothing is remembered.
    if (path.isEmpty())
        return;
    // The path is remembered before the checks below, so even a refused path sets where the next
    // dialog opens.
    const QString native = remember(path);
    // Written over, the program's own database would take every profile
    // and setting with it.
    if (App::instance().isDatabaseFile(path)) {
        Window_Acknowledge::Show(QStringLiteral("Export Error"),
                                 QStringLiteral("Abacor could not write ") + native + QStringLiteral(": ") +
                                     App::databaseFileReason(),
                                 parent);
        return;
    }

    const LoanTransfer::ExportData data = LoanTransfer::collect(store, ids);
    // When LoanProfileActions::reported gives false for the collection's outcome, the export stops
    // before the file is touched.
    if (!LoanProfileActions::reported(data.outcome, parent))
        return;
    QString error;
    if (!data.tooLarge.isEmpty())
        error = data.tooLarge + QStringLiteral(".  Please select fewer loans.");
    // The || keeps SafeFile::write from running once a size message is set, so an over-large
    // selection never reaches the disk.
    if (!error.isEmpty() || !SafeFile::write(path, data.bytes, &error)) {
        Window_Acknowledge::Show(QStringLiteral("Export Error"),
                                 QStringLiteral("Abacor could not write ") + native + QStringLiteral(": ") + error,
                                 parent);
        return;
    }
    Window_Acknowledge::Show(
        QStringLiteral("Success!"),
        QString::number(data.count) + QStringLiteral(" loans have been exported successfully to ") + native, parent);
}

void importProfiles(LoanStore& store, QWidget* parent, const std::function<void()>& refillList)
{
    const QString path = DialogService::instance().openFileName(
        parent, QStringLiteral("Select Abacor Loan file to import"), startFolder(), kFilter);
    if (path.isEmpty())
        return;
    const QString native = remember(path);

    QString text;
    QString error;
    if (!LoanTransfer::readFile(path, &text, &error)) {
        Window_Acknowledge::Show(QStringLiteral("Import Error"),
                                 QStringLiteral("Abacor could not read ") + native + QStringLiteral(": ") + error +
                                     QStringLiteral(".  Nothing was imported."),
                                 parent);
        return;
    }
    const LoanTransfer::ImportResult result = LoanTransfer::store(store, text);
    // The file's text is not needed once the lines are stored, so it is released before any notice
    // is shown.
    text.clear();
    if (!result.validFile) {
        Window_Acknowledge::Show(QStringLiteral("Import Error"),
                                 native + QStringLiteral(" is not a valid Abacor Loan import file.  Please try again."),
                                 parent);
        return;
    }
    // The list is refilled for any valid file, even when no line was stored, but only when a
    // callback was given.
    if (refillList)
        refillList();
    const QString stored = QString::number(result.stored);
    if (result.refused.isEmpty()) {
        Window_Acknowledge::Show(QStringLiteral("Success!"),
                                 stored + QStringLiteral(" loans have been imported successfully from ") + native,
                                 parent);
        return;
    }
    // Only the first refusal's line and reason are shown; the other refusals are only counted.
    const LoanCsv::Refusal& first = result.refused.first();
    Window_Acknowledge::Show(QStringLiteral("Import Error"),
                             stored + QStringLiteral(" loans have been imported from ") + native +
                                 QStringLiteral(".  %1 line(s) could not be imported; line %2: %3")
                                     .arg(result.refused.size())
                                     .arg(first.line)
                                     .arg(first.reason),
                             parent);
}

}   // namespace LoanExchange
