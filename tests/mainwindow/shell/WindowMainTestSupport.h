#pragma once

// A fresh main window for each test: a new database, a manual clock and
// keyboard state, a scripted dialog service; the window is closed and
// destroyed afterwards.

#include "mainwindow/shell/Window_Main.h"

#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const MainWindowTestEnv::Seams seams = MainWindowTestEnv::reset();
        clock = seams.clock;
        keys = seams.keys;
        dialogs = &ScriptedDialogService::installNew();
        // No update check unless a test asks for one.
        pref("CheckForUpdates", "False");
    }

    void TearDown() override { MainWindowTestEnv::tearDown(); }

    static void pref(const char* key, const char* value)
    {
        WindowTestKit::setPref(QString::fromLatin1(key), QString::fromUtf8(value));
    }

    static QString prefValue(const char* key)
    {
        return App::instance().GetPrefs(QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    static void closeMain() { MainWindowTestEnv::closeMainWindow(); }

    static Window_Main& open()
    {
        Window_Main& w = Window_Main::instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    // A control's bounds in content-area coordinates.
    static QRect bounds(const Window_Main& w, const QWidget* c)
    {
        return QRect(c->mapTo(w.centralWidget(), QPoint(0, 0)), c->size());
    }

    ManualClock* clock = nullptr;
    ManualKeyboardState* keys = nullptr;
    ScriptedDialogService* dialogs = nullptr;
};
