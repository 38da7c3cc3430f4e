/*
 * Builds the File and Help menus and names each action so it can be found through item(). Only
 * Quit is wired here: Ctrl+Q, the platform quit role, and a queued call to QApplication::quit, so
 * the quit runs after the triggering event returns. The Help actions get no handlers here.
 */
#include "app/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    FileMenu();
    HelpMenu();
}

// Searches every child object, which includes the actions of both menus.
QAction* MainMenuBar::item(const QString& name) const { return findChild<QAction*>(name); }

void MainMenuBar::FileMenu()
{
    QMenu* menu = addMenu(QStringLiteral("&File"));
    menu->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
}

void MainMenuBar::HelpMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Help"));
    menu->setObjectName(QStringLiteral("HelpMenu"));
    const struct {
        const char* name;
        const char* text;
    } items[] = {
        {"AboutItem", "About Abacor"},
        {"UpdateItem", "Check for Update"},
        {"PrefsLocationItem", "Prefs File Location"},
        {"HelpTopicsItem", "Help Topics"},
        {"KeyboardEquivItem", "Keyboard Equivalents"},
    };
    for (const auto& i : items) {
        QAction* a = menu->addAction(QString::fromLatin1(i.text));
        a->setObjectName(QString::fromLatin1(i.name));
    }
}
