#pragma once

// The fixture of the geometry window tests: a fresh database, the main
// window open (it takes the tape), the symbols ",", "." and "$", and
// helpers that drive a geometry window as a user does.

#include "TypeText.h"
#include "Screenshot.h"
#include "app/App.h"
#include "controls/ZQ_Label.h"
#include "geometry/Window_Area.h"
#include "geometry/Window_Volume.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include "TestPrinting.h"
#include "TestEnv.h"
#include "WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using WindowTestKit::control;

using Prefs = QList<QPair<QString, QString>>;

class GeometryWindowTest : public WindowTest {
protected:
    // Today's update check counts as done (no CheckForUpdates row among the
    // stored settings).
    GeometryWindowTest() : WindowTest(QuietStart::CheckedToday) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        main = &Window_Main::instance();
        // The main timer's first tick sets the main window's floating key
        // and stores it; let it pass before a test looks at the store.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !control(main, "Status_Date")->Text().isEmpty(); }, TestEnv::kPatienceMs));
        tapeStart = control<TapeList>(main, "Listbox_Tape")->RowCount();
    }

    void TearDown() override
    {
        for (QWidget* w :
             {static_cast<QWidget*>(Window_Area::existing()), static_cast<QWidget*>(Window_Volume::existing())})
            delete w;
        WindowTest::TearDown();
    }

    static void setSymbols(const char* decimal, const char* grouping)
    {
        MainWindowTestEnv::setSymbols(
            {QString::fromUtf8(decimal), QString::fromUtf8(grouping), MainWindowTestEnv::symbols().currency});
    }

    // Every row of the preference table, in row order.
    static Prefs allPrefs()
    {
        Prefs rows;
        Statement select = App::instance().DB.prepare(QStringLiteral("SELECT key, value FROM Prefs ORDER BY rowid"));
        while (select.next())
            rows.append({select.text(0), select.text(1)});
        return rows;
    }

    // The rows the tape got since the test began.
    QStringList newTapeRows() const { return control<TapeList>(main, "Listbox_Tape")->rows().mid(tapeStart); }

    // Presses the main window's key and waits for the window it opens.
    template <class W>
    W* openWith(ZQ_CalcButton* key)
    {
        clock->advanceMs(200);
        QTest::mouseClick(key, Qt::LeftButton);
        W* w = W::existing();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w, TestEnv::kPatienceMs));
            QApplication::setActiveWindow(w);
        }
        return w;
    }
    Window_Area* openArea() { return openWith<Window_Area>(control(main, "ZQ_CalcButton_Area")); }
    Window_Volume* openVolume() { return openWith<Window_Volume>(control(main, "ZQ_CalcButton_Vol")); }

    // Clicks into the field, types `text` over what it held (one key press
    // per character), and leaves the field with Tab.
    static void type(QLineEdit* field, const QString& text, bool leave = true)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QCoreApplication::processEvents();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeCharacters(field, text);
        if (leave)
            QTest::keyClick(field, Qt::Key_Tab);
    }

    // Picks the row showing `unit` in a unit menu with the keys: Home, then
    // Down to the row.
    static void choose(QComboBox* menu, const char* unit)
    {
        const int row = menu->findText(QString::fromLatin1(unit));
        ASSERT_GE(row, 0) << unit;
        menu->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(menu, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->currentIndex(), row) << unit;
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Types the inputs in order, picks the unit beside each one given and
    // the result unit when given, then presses Calculate.
    struct Input {
        QString text;
        const char* unit = nullptr;
    };
    static void calculate(GeometryWindow* w, const QList<Input>& inputs, const char* resultUnit = nullptr)
    {
        for (int i = 0; i < inputs.size(); ++i) {
            type(inputFields(w).at(i), inputs.at(i).text);
            if (inputs.at(i).unit)
                choose(inputMenus(w).at(i), inputs.at(i).unit);
        }
        if (resultUnit)
            choose(resultMenu(w), resultUnit);
        click(button(w, "PushButton_Calculate"));
    }

    // The window's controls by their names.
    static QLineEdit* field(QWidget* w, const char* name) { return control<QLineEdit>(w, name); }
    static QComboBox* menu(QWidget* w, const char* name) { return control<QComboBox>(w, name); }
    static QPushButton* button(QWidget* w, const char* name) { return control<QPushButton>(w, name); }
    static QRadioButton* radio(QWidget* w, const char* name) { return control<QRadioButton>(w, name); }
    static QString result(QWidget* w) { return control<ZQ_Label>(w, "ZQ_Label_Result")->Text(); }

    // The volume window has a third input, the depth, whose unit menu is
    // PopupMenu3; its result's menu is PopupMenu4.
    static bool isVolume(QWidget* w) { return qobject_cast<Window_Volume*>(w) != nullptr; }
    static QList<QLineEdit*> inputFields(QWidget* w)
    {
        QList<QLineEdit*> fields{field(w, "TextField_Length"), field(w, "TextField_Width")};
        if (isVolume(w))
            fields << field(w, "TextField_Depth");
        return fields;
    }
    static QList<QComboBox*> inputMenus(QWidget* w)
    {
        QList<QComboBox*> menus{menu(w, "PopupMenu1"), menu(w, "PopupMenu2")};
        if (isVolume(w))
            menus << menu(w, "PopupMenu3");
        return menus;
    }
    static QComboBox* resultMenu(QWidget* w) { return menu(w, isVolume(w) ? "PopupMenu4" : "PopupMenu3"); }

    static QStringList rowsOf(QComboBox* menu)
    {
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i)
            rows << menu->itemText(i);
        return rows;
    }

    static void screenshot(QWidget* w, const QString& name)
    {
        WindowTestKit::screenshot(w, QStringLiteral("geometry_") + name);
    }

    Window_Main* main = nullptr;
    int tapeStart = 0;
};
