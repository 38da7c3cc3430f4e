#include "TapeWindowFixture.h"

#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/KeyboardState.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>

QAction* MenuRecordingDialogService::popupMenu(QMenu& menu, const QPoint& globalPos)
{
    QList<Item> items;
    for (const QAction* a : menu.actions())
        items.append({a->text(), a->objectName(), a->isChecked(), a->isSeparator()});
    menus.append(items);
    // What the user would see, for a person to look at.
    menu.adjustSize();
    menu.grab().save(TestEnv::screenshotDir() + QStringLiteral("/tape_menu_") +
                     (items.isEmpty() ? QStringLiteral("empty") : items.constFirst().name) + QStringLiteral(".png"));
    return ScriptedDialogService::popupMenu(menu, globalPos);
}

void TapeWindow::SetUp()
{
    clock = MainWindowTestEnv::reset().clock;
    // No automatic update check at start: today's check counts as done.
    App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"), clock->now().date().toString(Qt::ISODate));
    auto service = std::make_unique<MenuRecordingDialogService>();
    dialogs = service.get();
    DialogService::install(std::move(service));
    w = &Window_Main::instance();
}

void TapeWindow::TearDown() { MainWindowTestEnv::tearDown(); }

void TapeWindow::press(ZQ_CalcButton* key)
{
    ASSERT_NE(key, nullptr);
    clock->advanceMs(200);
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, QPoint(key->width() / 2, key->height() / 2));
}

void TapeWindow::choose(ZQ_CalcButton* key, const QString& itemText)
{
    dialogs->menuAnswers.push_back({itemText});
    press(key);
}

void TapeWindow::answerNextDialog(bool ok)
{
    dialogs->dialogHandlers.push_back([this, ok](QDialog& d) {
        const QLabel* message = d.findChild<QLabel*>(QStringLiteral("Label_Message"));
        messages << d.windowTitle() + QLatin1Char('|') + (message ? message->text() : QString());
        QTest::keyClick(&d, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

void TapeWindow::recordNextDialog()
{
    answerNextDialog(true);
}

QStringList TapeWindow::rows() const
{
    return w->Listbox_Tape->rows();
}

QString TapeWindow::pref(const QString& key) const
{
    return App::instance().GetPrefs(key, QStringLiteral("<missing>"));
}

void TapeWindow::screenshot(const QString& name) const
{
    w->grab().save(TestEnv::screenshotDir() + QStringLiteral("/tape_") + name + QStringLiteral(".png"));
}
