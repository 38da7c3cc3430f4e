#pragma once

// A fresh main window on a fresh database for each test, driven through its
// real keys; dialogs, menus, the clock and the network are scripted.

#include "mainwindow/shell/Window_Main.h"
#include "platform/Clock.h"

#include "RecordingDialogService.h"

#include <gtest/gtest.h>

#include <QStringList>

// Remembers every pop-up menu's items before the scripted answer is taken.
using MenuRecordingDialogService = RecordingDialogService;

class TapeWindow : public ::testing::Test {
protected:
    TapeWindow();
    void SetUp() override;
    void TearDown() override;

    // Clicks the key with the mouse.
    void press(ZQ_CalcButton* key);
    // Clicks `key` (a menu-strip key) and chooses the item with this text.
    void choose(ZQ_CalcButton* key, const QString& itemText);
    // Answers the next modal dialog with Return (OK) or Escape (Cancel).
    void answerNextDialog(bool ok);
    // The next dialog's message (Window_Acknowledge / Window_Verify) is
    // stored in `messages`.
    void recordNextDialog();

    QStringList rows() const;
    QString display() const { return w->LCD_Main->Text(); }
    QString pref(const QString& key) const;
    void screenshot(const QString& name) const;

    Window_Main* w = nullptr;
    ManualClock* clock = nullptr;
    MenuRecordingDialogService* dialogs = nullptr;
    QStringList& messages;   // "title|message" of recorded dialogs (the service's record)
};
