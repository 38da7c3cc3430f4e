/*
 * Notes what the user would see, then leaves the answer to the scripted base class.
 */
#include "RecordingDialogService.h"

#include "Screenshot.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>

void RecordingDialogService::answerNext(bool ok)
{
    // The handler is queued behind any already waiting, so it answers the first dialog after
    // those. A dialog with no label named Label_Message is recorded with nothing after the "|".
    dialogHandlers.push_back([this, ok](QDialog& d) {
        const QLabel* message = d.findChild<QLabel*>(QStringLiteral("Label_Message"));
        dialogTexts << d.windowTitle() + QLatin1Char('|') + (message ? message->text() : QString());
        QTest::keyClick(&d, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

void RecordingDialogService::chooseNext(const QStringList& path) { menuAnswers.push_back(path); }

QAction* RecordingDialogService::popupMenu(QMenu& menu, const QPoint& globalPos)
{
    QList<Item> items;
    for (const QAction* a : menu.actions())
        items.append({a->text(), a->objectName(), a->isChecked(), a->isSeparator()});
    menus.append(items);
    lastMenuPosition = globalPos;
    // What the user would see, for a person to look at.
    menu.adjustSize();
    WindowTestKit::screenshot(&menu, menuPicturePrefix +
                                         (items.isEmpty() ? QStringLiteral("empty") : items.constFirst().name));
    // The base class chooses the item from menuAnswers.
    return ScriptedDialogService::popupMenu(menu, globalPos);
}

RecordingDialogService& RecordingDialogService::installNew()
{
    return DialogService::installNew<RecordingDialogService>();
}
