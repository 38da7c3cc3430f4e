#pragma once

// A DialogService for tests and benchmarks: nothing blocks, every answer is
// scripted in advance, and every interaction is logged.

#include "platform/DialogService.h"

#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

class ScriptedDialogService : public DialogService {
public:
    // Each modal dialog is shown (non-modally), handed to the next scripted
    // handler, which drives the real widgets (QTest clicks and keys), and
    // then closed if still open.  The handler's return is ignored; the
    // dialog's own result() is returned.  With no handler queued the dialog
    // is rejected (as if closed with its close box).
    using DialogHandler = std::function<void(QDialog&)>;
    std::deque<DialogHandler> dialogHandlers;

    // Titles/texts of dialogs seen, in order: for a dialog its windowTitle().
    QStringList dialogsShown;
    QStringList messageBoxes;

    std::deque<QString> openFileAnswers;   // empty deque: cancel
    std::deque<QString> saveFileAnswers;   // empty deque: cancel

    // Print dialog: when true, the printer is switched to PDF output at
    // printPdfPath (if set) and the dialog "accepts".
    bool printAccept = true;
    QString printPdfPath;
    int printDialogs = 0;

    // Pop-up menus: each answer is the path of action texts to choose, e.g.
    // {"Convert From 5", "Length", "Feet"}, matched after removing "&".
    // An empty path (or no answer queued) chooses nothing.
    std::deque<QStringList> menuAnswers;
    QStringList menusShown;   // the titles / first action text of each menu shown

    QList<QUrl> urlsOpened;
    bool openUrlResult = true;

    int execDialog(QDialog& dialog) override;
    void messageBox(const QString& text, QWidget* about) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                         const QString& filter) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    QAction* popupMenu(QMenu& menu, const QPoint& globalPos) override;
    bool openUrl(const QUrl& url) override;

    // Installs a fresh scripted service and returns it (owned by DialogService).
    static ScriptedDialogService& installNew();
};
