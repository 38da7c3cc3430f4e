/*
 * Builds a MainMenuBar and checks that File and Help are its only top-level menus, that FileQuit
 * has the Ctrl+Q shortcut, and that each named item exists with its text.
 */
#include "app/MainMenuBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

TEST(MainMenuBar, FileAndHelpMenusWithNamedItems)
{
    MainMenuBar bar;
    QStringList menus;
    for (QAction* a : bar.actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "Help"}));   // no Edit menu
    ASSERT_NE(bar.item("FileQuit"), nullptr);
    EXPECT_EQ(bar.item("FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    const QStringList names{"AboutItem", "UpdateItem", "PrefsLocationItem", "HelpTopicsItem", "KeyboardEquivItem"};
    const QStringList texts{"About Abacor", "Check for Update", "Prefs File Location", "Help Topics",
                            "Keyboard Equivalents"};
    // names and texts are parallel lists, matched by index.
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_NE(bar.item(names[i]), nullptr) << names[i].toStdString();
        EXPECT_EQ(bar.item(names[i])->text(), texts[i]);
    }
}
