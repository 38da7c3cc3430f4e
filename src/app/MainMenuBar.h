#pragma once

// The menu bar: File (Quit) and Help (About Abacor, Check for Update, Prefs
// File Location, Help Topics, Keyboard Equivalents).  Each action's
// objectName is the item's name (FileQuit, AboutItem, UpdateItem,
// PrefsLocationItem, HelpTopicsItem, KeyboardEquivItem) so the main window
// binds its handlers by name.

#include <QMenuBar>

class QAction;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);
    QAction* item(const QString& name) const;   // by objectName, or nullptr

private:
    void FileMenu();
    void HelpMenu();
};
