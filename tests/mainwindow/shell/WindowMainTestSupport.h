#pragma once

// A fresh main window for each test, on the kit's fixture: a new database,
// a manual clock and keyboard state, recorded dialogs; the window is closed
// and destroyed afterwards.

#include "mainwindow/shell/Window_Main.h"

#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using WindowTestKit::control;

class MainWindowTest : public WindowTest {
protected:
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
};
