/*
 * Drives the main window's Options and Help pop-up menus and their menu-bar twins, and checks what
 * each choice changes: check marks, stored preferences, window layout, tape rows, the display and
 * the clipboard. press shows a pop-up, which the recording dialog service logs as a list of items
 * and dismisses; choose picks one item by its shown text. pref reads a stored preference and gives
 * "<missing>" for one never stored. namesOf and checkedOf reduce a logged item list to names that
 * tests compare with expected lists.
 */
#include "TapeWindowFixture.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/MainMenuBar.h"
#include "help/Window_Help.h"
#include "mainwindow/tape/TapeList.h"

#include "settings/Window_Options.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>

using WindowTestKit::control;

namespace {

using Item = RecordingDialogService::Item;

// Adds a way to read one check mark from a fresh Options pop-up, and a way to change only the tax
// rate.
class TapeMenus : public TapeWindow {
protected:
    // Whether the Options pop-up shows a check mark at the item with this
    // text (the pop-up is shown and dismissed).
    bool checkedInOptions(const char* text)
    {
        press(control(w, "ZQ_CalcButton_MenuOptions"));
        // constLast is the pop-up just logged by the press above. Items are matched by shown text,
        // not by name, so changing a label breaks this lookup.
        for (const Item& i : dialogs->menus.constLast())
            if (i.text == QString::fromUtf8(text))
                return i.checked;
        // No item had that text: the test is marked failed, and false is returned so the caller
        // can go on.
        ADD_FAILURE() << "no item " << text;
        return false;
    }
    // The tax rate set as the settings window sets it.
    void setTaxRate(double rate)
    {
        // Copying the settings in force keeps every other setting as it is; only the rate is
        // replaced.
        OptionsLogic::Settings s = w->settingsInForce();
        s.taxRate = rate;
        w->applySettings(s, false);
    }
};

// Separators become "-", so an expected list also shows where the menu is divided, such as
// {"Open", "-", "Exit"}.
QStringList namesOf(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        out << (i.separator ? QStringLiteral("-") : i.name);
    return out;
}

// Only checked items are kept, in menu order, so the result can be compared with an ordered list.
QStringList checkedOf(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        if (i.checked)
            out << i.name;
    return out;
}

// A fresh start: the history bar, "+/=" as plus; a tax rate of 6.875 set.
TEST_F(TapeMenus, OptionsMenuShowsTheSettingsInForce)
{
    setTaxRate(6.875);
    press(control(w, "ZQ_CalcButton_MenuOptions"));
    ASSERT_EQ(dialogs->menus.size(), 1);
    // This reference into the log is used only before the next press adds to it.
    const QList<Item>& menu = dialogs->menus[0];
    // clang-format off
    EXPECT_EQ(namesOf(menu), (QStringList{"ShowHistoryBar", "ShowConvBar", "-", "Laptop10Key", "PlusEqualKey", "-",
                                          "ShowStopWatch", "ShowTape", "-", "ResetDisplay", "TaxRate", "OtherOptions"}));
    // clang-format on
    EXPECT_EQ(menu[10].text, QStringLiteral("Tax Rate = 6.875"));
    // Item 4 is shown with this text, while namesOf gives its name, PlusEqualKey.
    EXPECT_EQ(menu[4].text, QStringLiteral("Use +/= key on keyboard as +"));
    QStringList expected{"ShowHistoryBar", "PlusEqualKey"};
    // The stopwatch and tape marks must follow whether those controls are really visible, so the
    // expected list is built from the window's state.
    if (control(w, "ZQ_CalcButton_SWTime")->isVisible())
        expected << QStringLiteral("ShowStopWatch");
    if (control<TapeList>(w, "Listbox_Tape")->isVisible())
        expected << QStringLiteral("ShowTape");
    EXPECT_EQ(checkedOf(menu), expected);

    // A zero rate is shown as a bare "0". The second press logs a second pop-up, read as menus[1].
    setTaxRate(0);
    press(control(w, "ZQ_CalcButton_MenuOptions"));
    EXPECT_EQ(dialogs->menus[1][10].text, QStringLiteral("Tax Rate = 0"));
}

TEST_F(TapeMenus, BarChoicesSwitchTheHistoryLineAndStoreBothKeys)
{
    choose(control(w, "ZQ_CalcButton_MenuOptions"), QStringLiteral("Show Base Conversion Bar"));
    EXPECT_TRUE(checkedInOptions("Show Base Conversion Bar"));
    EXPECT_FALSE(checkedInOptions("Show History Bar"));
    // The two bars exclude each other. LCD_History's Second() is true while the conversion line
    // shows and false for the history line.
    EXPECT_TRUE(control(w, "LCD_History")->Second());
    EXPECT_EQ(pref(QStringLiteral("ShowHistoryBar")), QStringLiteral("False"));
    // The conversion bar is stored under the key spelled ShoConvBar, unlike its menu name
    // ShowConvBar.
    EXPECT_EQ(pref(QStringLiteral("ShoConvBar")), QStringLiteral("True"));

    choose(control(w, "ZQ_CalcButton_MenuOptions"), QStringLiteral("Show History Bar"));
    EXPECT_TRUE(checkedInOptions("Show History Bar"));
    EXPECT_FALSE(checkedInOptions("Show Base Conversion Bar"));
    EXPECT_FALSE(control(w, "LCD_History")->Second());
    EXPECT_EQ(pref(QStringLiteral("ShowHistoryBar")), QStringLiteral("True"));
    EXPECT_EQ(pref(QStringLiteral("ShoConvBar")), QStringLiteral("False"));
}

TEST_F(TapeMenus, SwitchItemsToggleAndStore)
{
    // The central widget's width as first laid out, compared again after the reset below.
    const int designed = w->centralWidget()->width();
    const struct {
        const char* item;
        const char* pref;
    } cases[] = {
        {"Laptop 10 Key Support", "Laptop10Key"},
        {"Use +/= key on keyboard as +", "LaptopEqualKeyAPlus"},
        {"Show Stopwatch", "ShowStopWatch"},
        {"Show Tape", "ShowTape"},
    };
    // Each item is toggled twice, so the loop leaves every switch as it found it. Each
    // checkedInOptions call shows and logs a pop-up of its own.
    for (const auto& c : cases) {
        const bool before = checkedInOptions(c.item);
        choose(control(w, "ZQ_CalcButton_MenuOptions"), QString::fromUtf8(c.item));
        EXPECT_EQ(checkedInOptions(c.item), !before) << c.item;
        // Only the first toggle's stored value is checked: "True" when the item has just become
        // checked.
        EXPECT_EQ(pref(QString::fromLatin1(c.pref)), !before ? QStringLiteral("True") : QStringLiteral("False"));
        choose(control(w, "ZQ_CalcButton_MenuOptions"), QString::fromUtf8(c.item));
        EXPECT_EQ(checkedInOptions(c.item), before) << c.item;
    }
    // The window is arranged at once: hiding the tape narrows it, the
    // reset brings back the designed size with tape and stopwatch.
    ASSERT_TRUE(control<TapeList>(w, "Listbox_Tape")->isVisible());
    const int wide = w->centralWidget()->width();
    choose(control(w, "ZQ_CalcButton_MenuOptions"), QStringLiteral("Show Tape"));
    // Hiding the tape must narrow the central widget at once, with no resize by the user.
    EXPECT_LT(w->centralWidget()->width(), wide);

    screenshot(QStringLiteral("options_tape_hidden"));
    choose(control(w, "ZQ_CalcButton_MenuOptions"), QStringLiteral("Show Stopwatch"));
    // With tape and stopwatch both hidden, the reset must show both, store "True" for each and
    // bring back the designed width.
    choose(control(w, "ZQ_CalcButton_MenuOptions"), QStringLiteral("Reset display to default"));
    EXPECT_TRUE(control<TapeList>(w, "Listbox_Tape")->isVisible());
    EXPECT_TRUE(control(w, "ZQ_CalcButton_SWTime")->isVisible());
    EXPECT_EQ(pref(QStringLiteral("ShowTape")), QStringLiteral("True"));
    EXPECT_EQ(pref(QStringLiteral("ShowStopWatch")), QStringLiteral("True"));
    EXPECT_EQ(w->centralWidget()->width(), designed);
}

TEST_F(TapeMenus, TaxRateAndOtherOptionsOpenTheSettingsWindow)
{
    setTaxRate(6.875);
    // Both items open the same settings window; only the tax-rate item must also put focus in the
    // tax-rate field.
    for (const QString& item : {QStringLiteral("Tax Rate = 6.875"), QStringLiteral("Other Options")}) {
        bool settings = false;
        bool taxFocused = false;
        // The handler runs while the dialog is shown. It records what it found, then rejects the
        // dialog so it closes; the captured flags are read after choose returns.
        dialogs->dialogHandlers.push_back([&](QDialog& d) {
            auto* options = qobject_cast<Window_Options*>(&d);
            settings = options != nullptr;
            taxFocused = options && d.focusWidget() == control<QLineEdit>(options, "TextField_TaxRate");
            d.reject();
        });
        choose(control(w, "ZQ_CalcButton_MenuOptions"), item);
        EXPECT_TRUE(settings) << item.toStdString();
        if (item.startsWith(QStringLiteral("Tax"))) {
            EXPECT_TRUE(taxFocused);
        }
    }
}

TEST_F(TapeMenus, DismissedMenusChangeNothing)
{
    const QStringList before = rows();
    const bool tape = control<TapeList>(w, "Listbox_Tape")->isVisible();
    press(control(w, "ZQ_CalcButton_MenuOptions"));
    press(control(w, "ZQ_CalcButton_Help"));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(control<TapeList>(w, "Listbox_Tape")->isVisible(), tape);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    // Dismissed pop-ups store nothing, so ShowTape is still missing.
    EXPECT_EQ(pref(QStringLiteral("ShowTape")), QStringLiteral("<missing>"));
}

TEST_F(TapeMenus, HelpMenuHoldsTheFiveActions)
{
    press(control(w, "ZQ_CalcButton_Help"));
    ASSERT_EQ(dialogs->menus.size(), 1);
    EXPECT_EQ(namesOf(dialogs->menus[0]),
              (QStringList{"HelpTopics", "KeyboardEquivs", "PrefsLocation", "CheckForUpdate", "About"}));
}

TEST_F(TapeMenus, PrefsLocationShowsThePathAndCopyTakesIt)
{
    // Native separators are used because the tape and the display show the path that way.
    const QString path = QDir::toNativeSeparators(App::instance().DB.path());
    const int before = int(rows().size());
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Prefs File Location"));
    // Exactly three rows are added: a heading, the path and a blank row.
    EXPECT_EQ(rows().mid(before),
              (QStringList{QStringLiteral("<RC2>Prefs File Location:"), QStringLiteral("<RC0>") + path, QString()}));
    EXPECT_EQ(display(), path);
    // The copy key takes the display's text, which is now the path rather than a number.
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);

    // The menu-bar item does the same.
    const int again = int(rows().size());
    control<MainMenuBar>(w, "MenuBar")->item(QStringLiteral("PrefsLocationItem"))->trigger();
    // mid(again, 3) checks just the three new rows.
    EXPECT_EQ(rows().mid(again, 3),
              (QStringList{QStringLiteral("<RC2>Prefs File Location:"), QStringLiteral("<RC0>") + path, QString()}));

    // The next key gives the display back to numbers.
    press(control(w, "ZQ_CalcButton_7"));
    EXPECT_EQ(display(), QStringLiteral("7"));
}

// The path ends an entry in progress: the next operator key takes nothing
// from it, and equals still prints the calculation's total.
TEST_F(TapeMenus, PrefsLocationEndsTheEntry)
{
    const QString path = QDir::toNativeSeparators(App::instance().DB.path());
    // Enters 5 + 3, so 3 is an entry in progress when the path is shown.
    for (ZQ_CalcButton* k :
         {control(w, "ZQ_CalcButton_5"), control(w, "ZQ_CalcButton_Plus"), control(w, "ZQ_CalcButton_3")})
        press(k);
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Prefs File Location"));
    const int before = int(rows().size());
    press(control(w, "ZQ_CalcButton_Plus"));
    // The path dropped the pending 3, so plus adds no row, and the item count stays at 1, from the
    // 5.
    EXPECT_EQ(rows().size(), before);   // no "0 +" row
    EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 1"));
    EXPECT_EQ(display(), path);

    for (ZQ_CalcButton* k : {control(w, "ZQ_CalcButton_3"), control(w, "ZQ_CalcButton_Plus")})
        press(k);
    // Now 3 + has made the second item, and the path follows an operator; equals must still total
    // 5 + 3 = 8 over two items.
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Prefs File Location"));
    press(control(w, "ZQ_CalcButton_Equals"));
    EXPECT_EQ(display(), QStringLiteral("8"));
    EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 2"));
    // The total row has 18 spaces between the item count and the total.
    EXPECT_TRUE(
        rows().contains(QStringLiteral("<RC0>[2 Items]") + QString(18, QLatin1Char(' ')) + QStringLiteral("8 =")))
        << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(control(w, "Status_RT")->Text(), QStringLiteral("RT: 8"));

    // After a total as well: the path is no first entry of a new calculation.
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Prefs File Location"));
    // After a total, plus must not start a new calculation with the path: no row is added and the
    // count stays 2.
    const int afterTotal = int(rows().size());
    press(control(w, "ZQ_CalcButton_Plus"));
    EXPECT_EQ(rows().size(), afterTotal);
    EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 2"));
}

TEST_F(TapeMenus, HelpTopicsAndKeyboardEquivalentsOpenTheHelpWindow)
{
    choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("Help Topics"));
    Window_Help* help = Window_Help::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->close();
    // Handles pending deferred deletions now, so a window closed above is gone before the next
    // item opens one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    control<QAction>(w, "KeyboardEquivItem")->trigger();   // the menu bar's item
    help = Window_Help::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TapeMenus, AboutIsShownModally)
{
    // The first pass uses the Help pop-up, the second the menu bar's item; each must show exactly
    // one dialog.
    for (int i = 0; i < 2; ++i) {
        dialogs->dialogsShown.clear();
        if (i == 0)
            choose(control(w, "ZQ_CalcButton_Help"), QStringLiteral("About"));
        else
            control<QAction>(w, "AboutItem")->trigger();   // the menu bar's item
        ASSERT_EQ(dialogs->dialogsShown.size(), 1);
    }
}

TEST_F(TapeMenus, OwnVersionTexts)
{
    // One version, the build's: the short text, its parts and the
    // application's own version agree.
    const QString version = App::ShortVersion();
    // The short text is the three parts joined by dots, so parts 1, 2 and 3 give "1.2.3".
    EXPECT_EQ(version, QStringLiteral("%1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion));
    EXPECT_EQ(QCoreApplication::applicationVersion(), version);
    // ZQ_Version gives the same text whether it is passed true or false.
    EXPECT_EQ(Globals::ZQ_Version(true), version);
    EXPECT_EQ(Globals::ZQ_Version(false), version);
    // Only the date part of BuildDate is compared.
    EXPECT_EQ(App::BuildDate().date(), QDate(2021, 9, 30));
}

}   // namespace
