#pragma once

// A fresh main window for each test, on the kit's fixture: a new database,
// a manual clock and keyboard state, recorded dialogs; the window is closed
// and destroyed afterwards.

#include "mainwindow/shell/Rectangle.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "settings/OptionsLogic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <utility>

using WindowTestKit::control;

// The keys of the key area (the keys on Rectangle_Buttons).
inline QList<ZQ_CalcButton*> keyAreaKeys(const Window_Main& w)
{
    return control<Rectangle>(&w, "Rectangle_Buttons")->findChildren<ZQ_CalcButton*>(Qt::FindDirectChildrenOnly);
}

class MainWindowTest : public WindowTest {
protected:
    static void closeMain() { MainWindowTestEnv::closeMainWindow(); }

    static Window_Main& open()
    {
        Window_Main& w = Window_Main::instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, TestEnv::kPatienceMs));
        return w;
    }

    // The height of the menu bar above the content area at `width`.
    static int menuHeight(const Window_Main& w, int width)
    {
        const QWidget* m = w.menuWidget();
        if (!m)
            return 0;
        return m->hasHeightForWidth() ? m->heightForWidth(width) : m->sizeHint().height();
    }
    // The smallest and the largest content area the window can be given:
    // its size limits less the menu bar.
    static QSize contentMinimum(const Window_Main& w)
    {
        const QSize s = w.minimumSize();
        return {s.width(), s.height() - menuHeight(w, s.width())};
    }
    static QSize contentMaximum(const Window_Main& w)
    {
        const QSize s = w.maximumSize();
        return {s.width(), s.height() - menuHeight(w, s.width())};
    }
    // Resizes the window, as a drag of its edge does, to a content area of
    // this size (held within its limits).
    static void resizeContent(Window_Main& w, int width, int height)
    {
        const QSize low = contentMinimum(w), high = contentMaximum(w);
        width = std::clamp(width, low.width(), std::max(low.width(), high.width()));
        height = std::clamp(height, low.height(), std::max(low.height(), high.height()));
        w.resize(width, height + menuHeight(w, width));
        if (w.layout())
            w.layout()->activate();
    }
    // The Options pop-up's "Reset display to default".
    void resetDisplay(Window_Main& w)
    {
        choose(control(&w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Reset display to default")});
    }
    // Whether the Options pop-up shows a check mark at this item.
    bool optionChecked(Window_Main& w, const char* itemText)
    {
        for (const RecordingDialogService::Item& i : menuItems(control(&w, "ZQ_CalcButton_MenuOptions")))
            if (i.text == QString::fromUtf8(itemText))
                return i.checked;
        ADD_FAILURE() << "no item " << itemText;
        return false;
    }
    // The decimals setting checked in the decimals pop-up: 0 for floating,
    // n + 1 for n fixed places.
    int decimalsChoice(Window_Main& w)
    {
        const QList<RecordingDialogService::Item> items = menuItems(control(&w, "ZQ_CalcButton_Floats"));
        for (int i = 0; i < 10 && i < items.size(); ++i)
            if (items.at(i).checked)
                return i;
        return -1;
    }
    // Changes one setting as the settings window does.
    template <class Change>
    static void changeSettings(Window_Main& w, Change change)
    {
        OptionsLogic::Settings s = w.settingsInForce();
        change(s);
        w.applySettings(s, false);
    }

    // A control's bounds in content-area coordinates.
    static QRect bounds(const Window_Main& w, const QWidget* c)
    {
        return QRect(c->mapTo(w.centralWidget(), QPoint(0, 0)), c->size());
    }
};

// The main window opened before each test and typed on with its on-screen
// keys; its screenshots are named `picturePrefix` + name.
class OpenMainWindowTest : public MainWindowTest {
protected:
    explicit OpenMainWindowTest(QString picturePrefix) : mPicturePrefix(std::move(picturePrefix)) {}

    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = &open();
    }

    // Presses keys by script, in the key-script language ("12.75", "FF",
    // "26 +/-").
    void type(const QString& keys) { pressKeys(*w, keys); }

    void screenshot(const QString& name) { WindowTestKit::screenshot(w, mPicturePrefix + name); }

    Window_Main* w = nullptr;

private:
    QString mPicturePrefix;
};
