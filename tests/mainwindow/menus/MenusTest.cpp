#include "TapeWindowFixture.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "help/Window_Help.h"
#include "mainwindow/tape/TapeList.h"

#include "settings/Window_Options.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

using TapeMenus = TapeWindow;
using Item = MenuRecordingDialogService::Item;

QStringList namesOf(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        out << (i.separator ? QStringLiteral("-") : i.name);
    return out;
}

QStringList checkedOf(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        if (i.checked)
            out << i.name;
    return out;
}

TEST_F(TapeMenus, OptionsMenuShowsTheSettingsInForce)
{
    w->mShowHistoryBar = true;
    w->mShowConvBar = false;
    w->mLaptop10Key = false;
    w->mLaptopEqualKeyAPlus = true;
    w->mTaxRate = 6.875;
    press(w->ZQ_CalcButton_MenuOptions);
    ASSERT_EQ(dialogs->menus.size(), 1);
    const QList<Item>& menu = dialogs->menus[0];
    EXPECT_EQ(namesOf(menu), (QStringList{"ShowHistoryBar", "ShowConvBar", "-", "Laptop10Key", "PlusEqualKey", "-",
                                          "ShowStopWatch", "ShowTape", "-", "ResetDisplay", "TaxRate", "OtherOptions"}));
    EXPECT_EQ(menu[10].text, QStringLiteral("Tax Rate = 6.875"));
    EXPECT_EQ(menu[4].text, QStringLiteral("Use +/= key on keyboard as +"));
    QStringList expected{"ShowHistoryBar", "PlusEqualKey"};
    if (w->mShowStopWatch)
        expected << QStringLiteral("ShowStopWatch");
    if (w->mShowTape)
        expected << QStringLiteral("ShowTape");
    EXPECT_EQ(checkedOf(menu), expected);

    w->mTaxRate = 0;
    press(w->ZQ_CalcButton_MenuOptions);
    EXPECT_EQ(dialogs->menus[1][10].text, QStringLiteral("Tax Rate = 0"));
}

TEST_F(TapeMenus, BarChoicesSwitchTheHistoryLineAndStoreBothKeys)
{
    choose(w->ZQ_CalcButton_MenuOptions, QStringLiteral("Show Base Conversion Bar"));
    EXPECT_TRUE(w->mShowConvBar);
    EXPECT_FALSE(w->mShowHistoryBar);
    EXPECT_TRUE(w->LCD_History->Second());
    EXPECT_EQ(pref(QStringLiteral("ShowHistoryBar")), QStringLiteral("False"));
    EXPECT_EQ(pref(QStringLiteral("ShoConvBar")), QStringLiteral("True"));

    choose(w->ZQ_CalcButton_MenuOptions, QStringLiteral("Show History Bar"));
    EXPECT_TRUE(w->mShowHistoryBar);
    EXPECT_FALSE(w->mShowConvBar);
    EXPECT_FALSE(w->LCD_History->Second());
    EXPECT_EQ(pref(QStringLiteral("ShowHistoryBar")), QStringLiteral("True"));
    EXPECT_EQ(pref(QStringLiteral("ShoConvBar")), QStringLiteral("False"));
}

TEST_F(TapeMenus, SwitchItemsToggleAndStore)
{
    const struct {
        const char* item;
        bool Window_Main::*setting;
        const char* pref;
    } cases[] = {
        {"Laptop 10 Key Support", &Window_Main::mLaptop10Key, "Laptop10Key"},
        {"Use +/= key on keyboard as +", &Window_Main::mLaptopEqualKeyAPlus, "LaptopEqualKeyAPlus"},
        {"Show Stopwatch", &Window_Main::mShowStopWatch, "ShowStopWatch"},
        {"Show Tape", &Window_Main::mShowTape, "ShowTape"},
    };
    for (const auto& c : cases) {
        const bool before = w->*c.setting;
        choose(w->ZQ_CalcButton_MenuOptions, QString::fromUtf8(c.item));
        EXPECT_EQ(w->*c.setting, !before) << c.item;
        EXPECT_EQ(pref(QString::fromLatin1(c.pref)), !before ? QStringLiteral("True") : QStringLiteral("False"));
        choose(w->ZQ_CalcButton_MenuOptions, QString::fromUtf8(c.item));
        EXPECT_EQ(w->*c.setting, before) << c.item;
    }
    // The window is arranged at once: hiding the tape narrows it, the
    // reset brings back the designed size with tape and stopwatch.
    ASSERT_TRUE(w->mShowTape);
    const int wide = w->contentWidth();
    choose(w->ZQ_CalcButton_MenuOptions, QStringLiteral("Show Tape"));
    EXPECT_LT(w->contentWidth(), wide);
    screenshot(QStringLiteral("options_tape_hidden"));
    choose(w->ZQ_CalcButton_MenuOptions, QStringLiteral("Show Stopwatch"));
    choose(w->ZQ_CalcButton_MenuOptions, QStringLiteral("Reset display to default"));
    EXPECT_TRUE(w->mShowTape);
    EXPECT_TRUE(w->mShowStopWatch);
    EXPECT_EQ(pref(QStringLiteral("ShowTape")), QStringLiteral("True"));
    EXPECT_EQ(pref(QStringLiteral("ShowStopWatch")), QStringLiteral("True"));
    EXPECT_EQ(w->contentWidth(), int(w->mDefaultWindow.Width));
}

TEST_F(TapeMenus, TaxRateAndOtherOptionsOpenTheSettingsWindow)
{
    for (const QString& item : {QStringLiteral("Tax Rate = 6.875"), QStringLiteral("Other Options")}) {
        w->mTaxRate = 6.875;
        bool settings = false;
        bool taxFocused = false;
        dialogs->dialogHandlers.push_back([&](QDialog& d) {
            auto* options = qobject_cast<Window_Options*>(&d);
            settings = options != nullptr;
            taxFocused = options && d.focusWidget() == options->TextField_TaxRate;
            d.reject();
        });
        choose(w->ZQ_CalcButton_MenuOptions, item);
        EXPECT_TRUE(settings) << item.toStdString();
        if (item.startsWith(QStringLiteral("Tax"))) {
            EXPECT_TRUE(taxFocused);
        }
    }
}

TEST_F(TapeMenus, DismissedMenusChangeNothing)
{
    const QStringList before = rows();
    const bool tape = w->mShowTape;
    press(w->ZQ_CalcButton_MenuOptions);
    press(w->ZQ_CalcButton_Help);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w->mShowTape, tape);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    EXPECT_EQ(pref(QStringLiteral("ShowTape")), QStringLiteral("<missing>"));
}

TEST_F(TapeMenus, HelpMenuHoldsTheFiveActions)
{
    press(w->ZQ_CalcButton_Help);
    ASSERT_EQ(dialogs->menus.size(), 1);
    EXPECT_EQ(namesOf(dialogs->menus[0]),
              (QStringList{"HelpTopics", "KeyboardEquivs", "PrefsLocation", "CheckForUpdate", "About"}));
}

TEST_F(TapeMenus, PrefsLocationShowsThePathAndCopyTakesIt)
{
    const QString path = QDir::toNativeSeparators(App::instance().DB.path());
    const int before = int(rows().size());
    choose(w->ZQ_CalcButton_Help, QStringLiteral("Prefs File Location"));
    EXPECT_EQ(rows().mid(before),
              (QStringList{QStringLiteral("<RC2>Prefs File Location:"), QStringLiteral("<RC0>") + path, QString()}));
    EXPECT_EQ(display(), path);
    EXPECT_TRUE(w->isDisplayError());
    EXPECT_TRUE(w->displayValue().isZero());   // never read as a number
    press(w->ZQ_CalcButton_MenuCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);

    // The menu-bar item does the same.
    const int again = int(rows().size());
    w->MenuBar->item(QStringLiteral("PrefsLocationItem"))->trigger();
    EXPECT_EQ(rows().mid(again, 3),
              (QStringList{QStringLiteral("<RC2>Prefs File Location:"), QStringLiteral("<RC0>") + path, QString()}));

    // The next key gives the display back to numbers.
    press(w->ZQ_CalcButton_7);
    EXPECT_FALSE(w->isDisplayError());
    EXPECT_EQ(display(), QStringLiteral("7"));
}

// The path ends an entry in progress: the next operator key takes nothing
// from it, and equals still prints the calculation's total.
TEST_F(TapeMenus, PrefsLocationEndsTheEntry)
{
    const QString path = QDir::toNativeSeparators(App::instance().DB.path());
    for (ZQ_CalcButton* k : {w->ZQ_CalcButton_5, w->ZQ_CalcButton_Plus, w->ZQ_CalcButton_3})
        press(k);
    choose(w->ZQ_CalcButton_Help, QStringLiteral("Prefs File Location"));
    const int before = int(rows().size());
    press(w->ZQ_CalcButton_Plus);
    EXPECT_EQ(rows().size(), before);   // no "0 +" row
    EXPECT_EQ(w->Status_Items->Text(), QStringLiteral("Items: 1"));
    EXPECT_EQ(display(), path);

    for (ZQ_CalcButton* k : {w->ZQ_CalcButton_3, w->ZQ_CalcButton_Plus})
        press(k);
    choose(w->ZQ_CalcButton_Help, QStringLiteral("Prefs File Location"));
    press(w->ZQ_CalcButton_Equals);
    EXPECT_EQ(display(), QStringLiteral("8"));
    EXPECT_EQ(w->Status_Items->Text(), QStringLiteral("Items: 2"));
    EXPECT_TRUE(rows().contains(QStringLiteral("<RC0>[2 Items]") + QString(18, QLatin1Char(' ')) +
                                QStringLiteral("8 =")))
        << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->bgRunningTotal, BigNumber(8));

    // After a total as well: the path is no first entry of a new calculation.
    choose(w->ZQ_CalcButton_Help, QStringLiteral("Prefs File Location"));
    const int afterTotal = int(rows().size());
    press(w->ZQ_CalcButton_Plus);
    EXPECT_EQ(rows().size(), afterTotal);
    EXPECT_EQ(w->Status_Items->Text(), QStringLiteral("Items: 2"));
}

TEST_F(TapeMenus, HelpTopicsAndKeyboardEquivalentsOpenTheHelpWindow)
{
    choose(w->ZQ_CalcButton_Help, QStringLiteral("Help Topics"));
    Window_Help* help = Window_Help::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(w->keyboardEquivItemAction());
    help = Window_Help::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TapeMenus, AboutIsShownModally)
{
    for (int i = 0; i < 2; ++i) {
        dialogs->dialogsShown.clear();
        if (i == 0)
            choose(w->ZQ_CalcButton_Help, QStringLiteral("About"));
        else
            EXPECT_TRUE(w->aboutItemAction());
        ASSERT_EQ(dialogs->dialogsShown.size(), 1);
    }
}

TEST_F(TapeMenus, OwnVersionTexts)
{
    EXPECT_EQ(w->ZQ_Version(true), QStringLiteral("4.2.0"));
    EXPECT_EQ(w->ZQ_Version(false), QStringLiteral("4.2.0"));
    EXPECT_EQ(w->ZQ_BuildDate(), QStringLiteral("Build Date: 2021-09-30"));
}

}  // namespace
