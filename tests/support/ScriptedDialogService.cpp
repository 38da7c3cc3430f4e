/*
 * Each call takes the front of its queue of scripted answers, logs what was asked and returns at
 * once; with nothing queued it gives the cancel answer. Dialogs are shown without a modal loop,
 * and events are processed, so a handler can drive the real widgets.
 */
#include "ScriptedDialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPrinter>

namespace {
// Mnemonic markers are removed, so "&File" matches "File".
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

QAction* findAction(QMenu& menu, const QString& text)
{
    // Separators are skipped, and when two actions share a text the first one wins.
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && plain(a->text()) == plain(text))
            return a;
    return nullptr;
}
}   // namespace

int ScriptedDialogService::execDialog(QDialog& dialog)
{
    dialogsShown << dialog.windowTitle();
    // Starting from Rejected means a dialog the handler leaves unanswered reports Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // The handler may destroy the dialog (or the window it belongs to), as
    // a real dialog can be destroyed while it is shown.
    QPointer<QDialog> guard = &dialog;
    // One pass of events lays the dialog out and shows it before the handler sends it keys.
    QCoreApplication::processEvents();
    if (guard && !dialogHandlers.empty()) {
        // The handler is taken off the queue before it runs, so a dialog it opens in turn gets the
        // next handler, not this one.
        DialogHandler handler = std::move(dialogHandlers.front());
        dialogHandlers.pop_front();
        handler(dialog);
    }
    // Once the dialog is destroyed it is not touched again.
    if (!guard)
        return QDialog::Rejected;
    // reject() hides the dialog and sets its result to Rejected; a dialog already answered and
    // hidden keeps its result.
    if (dialog.isVisible())
        dialog.reject();   // as if closed with its close box
    return dialog.result();
}

void ScriptedDialogService::messageBox(const QString& text, QWidget*) { messageBoxes << text; }

QString ScriptedDialogService::openFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (openFileAnswers.empty())
        return {};
    QString answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    return answer;
}

QString ScriptedDialogService::saveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (saveFileAnswers.empty())
        return {};
    QString answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

bool ScriptedDialogService::printDialog(QPrinter& printer, QWidget*)
{
    ++printDialogs;
    // Accepting with no path leaves the printer as the caller set it up.
    if (printAccept && !printPdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printPdfPath);
    }
    return printAccept;
}

QAction* ScriptedDialogService::popupMenu(QMenu& menu, const QPoint&)
{
    const QList<QAction*> actions = menu.actions();
    // An untitled menu is logged by its first action's text; an untitled empty menu is logged as
    // an empty string.
    menusShown << (menu.title().isEmpty() && !actions.isEmpty() ? plain(actions.first()->text()) : plain(menu.title()));
    if (menuAnswers.empty())
        return nullptr;
    const QStringList path = menuAnswers.front();
    menuAnswers.pop_front();
    QMenu* current = &menu;
    QAction* chosen = nullptr;
    // Each step looks in the submenu of the action chosen before it: {"Length", "Feet"} finds
    // Length, then Feet in Length's submenu. A missing text, or a step beyond an action with no
    // submenu, chooses nothing.
    for (const QString& step : path) {
        if (!current)
            return nullptr;
        chosen = findAction(*current, step);
        if (!chosen)
            return nullptr;
        current = chosen->menu();
    }
    // Only an action with no submenu is triggered, so its connected slots run as they would on a
    // real choice. A path that ends on a submenu, or an empty path, chooses nothing.
    if (chosen && !chosen->menu()) {
        chosen->trigger();
        return chosen;
    }
    return nullptr;
}

bool ScriptedDialogService::openUrl(const QUrl& url)
{
    urlsOpened << url;
    return openUrlResult;
}

ScriptedDialogService& ScriptedDialogService::installNew()
{
    return DialogService::installNew<ScriptedDialogService>();
}
