#pragma once

// The scripted dialog service of the window tests, which also keeps what
// the user would have seen: the items of every pop-up menu (and a picture
// of it in the screenshot folder), and the title and message of every
// dialog answered through answerNext.

#include "ScriptedDialogService.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class RecordingDialogService : public ScriptedDialogService {
public:
    struct Item {
        QString text, name;
        bool checked = false;
        bool separator = false;
    };
    QList<QList<Item>> menus;                              // every pop-up menu shown, in order
    QPoint lastMenuPosition;                               // where the last one was shown (global)
    QString menuPicturePrefix = QStringLiteral("menu_");   // file names of the menus' pictures

    // "title|message" of each dialog answered through answerNext.
    QStringList dialogTexts;

    // The next modal dialog is recorded in dialogTexts, then answered with
    // Return (ok) or Escape.
    void answerNext(bool ok);
    // The next pop-up menu chooses this path of item texts
    // ({"Length", "Feet"}); an empty path chooses nothing.
    void chooseNext(const QStringList& path);

    QAction* popupMenu(QMenu& menu, const QPoint& globalPos) override;

    // Installs a fresh recording service and returns it (owned by DialogService).
    static RecordingDialogService& installNew();
};
