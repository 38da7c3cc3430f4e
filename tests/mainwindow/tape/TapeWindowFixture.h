#pragma once

// A fresh main window on a fresh database for each test, driven through its
// real keys; dialogs, menus, the clock and the network are scripted.

#include "mainwindow/shell/Window_Main.h"

#include "WindowTestKit.h"

#include <QStringList>

using WindowTestKit::control;

class TapeWindow : public WindowTest {
protected:
    // The update check of start-up counts as done today, so that the tests
    // of the check can turn it on.
    TapeWindow() : WindowTest(QuietStart::CheckedToday) { dialogs->menuPicturePrefix = QStringLiteral("tape_menu_"); }
    void SetUp() override;

    // Clicks the key with the mouse.
    void press(ZQ_CalcButton* key) { click(key); }
    // Clicks `key` (a menu-strip key) and chooses the item with this text.
    void choose(ZQ_CalcButton* key, const QString& itemText) { WindowTest::choose(key, {itemText}); }
    // The next dialog's message (Window_Acknowledge / Window_Verify) is
    // stored in `messages`.
    void recordNextDialog() { answerNextDialog(true); }

    QStringList rows() const;
    QString display() const { return control(w, "LCD_Main")->Text(); }
    // Renders the window into the screenshot folder as tape_<name>.
    void screenshot(const QString& name) const;

    Window_Main* w = nullptr;
    QStringList& messages = dialogs->dialogTexts;   // "title|message" of recorded dialogs
};
