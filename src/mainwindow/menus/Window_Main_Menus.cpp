// The Options and Help pop-ups of the main window's menu strip, and the
// handlers of the menu bar's Help items (which run the Help pop-up's
// actions).

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefText.h"
#include "help/Window_About.h"
#include "help/Window_Help.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "platform/Clock.h"
#include "settings/OptionsLogic.h"

#include "settings/Window_Options.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace {

// One pop-up entry: text is its caption (UTF-8) and name the object name the handler matches;
// checked defaults to false, so most items need only two fields.
struct MenuItem {
    const char* text;   // nullptr: a separator
    const char* name;
    bool checked = false;
};

// Only checked items are made checkable, so an unchecked toggle shows as a plain item with no
// mark. Returns the menu it filled.
QMenu& fill(QMenu& menu, std::initializer_list<MenuItem> items)
{
    for (const MenuItem& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    return menu;
}

void showOptionsWindow(bool taxRateFocus)
{
    // Modal; the argument only decides which field the options window opens on.
    Window_Options::ShowModal(taxRateFocus ? Window_Options::Focus::TaxRate : Window_Options::Focus::Default);
}

}   // namespace

void Window_Main::ZQ_CalcButton_MenuOptions_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    QMenu menu(this);
    // The tax caption is built as UTF-8 bytes in a local that outlives fill, because MenuItem
    // holds only a raw pointer into it.
    const QByteArray taxText = (QStringLiteral("Tax Rate = ") + PrefText::numberText(mSettings.taxRate)).toUtf8();
    fill(menu, {{"Show History Bar", "ShowHistoryBar", mShowHistoryBar},
                {"Show Base Conversion Bar", "ShowConvBar", mShowConvBar},
                {nullptr, nullptr},
                {"Laptop 10 Key Support", "Laptop10Key", mLaptop10Key},
                {"Use +/= key on keyboard as +", "PlusEqualKey", mLaptopEqualKeyAPlus},
                {nullptr, nullptr},
                {"Show Stopwatch", "ShowStopWatch", mShowStopWatch},
                {"Show Tape", "ShowTape", mShowTape},
                {nullptr, nullptr},
                {"Reset display to default", "ResetDisplay"},
                {taxText.constData(), "TaxRate"},
                {"Other Options", "OtherOptions"}});
    const QString choice = tapeMenuChoice(menu, ZQ_CalcButton_MenuOptions);
    auto is = [&](const char* name) { return choice.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    App& app = App::instance();
    // The history and conversion bars are exclusive: choosing one turns the other off, sets
    // LCD_History's Second when the conversion bar is chosen, and stores both flags under their
    // preference keys as written.
    auto showBar = [&](bool history) {
        mShowHistoryBar = history;
        mShowConvBar = !history;
        LCD_History->setSecond(!history);
        app.SetPrefs(QStringLiteral("ShowHistoryBar"), PrefText::boolText(history));
        app.SetPrefs(QStringLiteral("ShoConvBar"), PrefText::boolText(!history));
    };
    // Flips a window flag and stores it under pref, which need not be the menu name: PlusEqualKey
    // is stored as LaptopEqualKeyAPlus.
    auto toggle = [&](bool& setting, const char* pref) {
        setting = !setting;
        app.SetPrefs(QString::fromLatin1(pref), PrefText::boolText(setting));
    };

    if (is("TaxRate")) {
        showOptionsWindow(true);
    } else if (is("ShowHistoryBar")) {
        showBar(true);
    } else if (is("ShowConvBar")) {
        showBar(false);
    } else if (is("Laptop10Key")) {
        toggle(mLaptop10Key, "Laptop10Key");
    } else if (is("PlusEqualKey")) {
        toggle(mLaptopEqualKeyAPlus, "LaptopEqualKeyAPlus");
    } else if (is("OtherOptions")) {
        showOptionsWindow(false);
    } else if (is("ShowStopWatch")) {
        toggle(mShowStopWatch, "ShowStopWatch");
        // Stopwatch and tape change what is shown, so the layout is rebuilt with
        // ChangeDisplay(false); the reset item calls it with true.
        ChangeDisplay(false);
    } else if (is("ShowTape")) {
        toggle(mShowTape, "ShowTape");
        ChangeDisplay(false);
    } else if (is("ResetDisplay")) {
        ChangeDisplay(true);
    }
}

void Window_Main::ZQ_CalcButton_Help_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    QMenu menu(this);
    fill(menu, {{"Help Topics", "HelpTopics"},
                {"Keyboard Equivalents", "KeyboardEquivs"},
                {"Prefs File Location", "PrefsLocation"},
                {"Check for Update", "CheckForUpdate"},
                {"About", "About"}});
    const QString choice = tapeMenuChoice(menu, ZQ_CalcButton_Help);
    auto is = [&](const char* name) { return choice.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Items are matched by object name, case-insensitively, so the menu order and the test order
    // need not agree.
    if (is("HelpTopics"))
        helpTopicsItemAction();
    else if (is("KeyboardEquivs"))
        keyboardEquivItemAction();
    else if (is("CheckForUpdate"))
        updateItemAction();
    else if (is("PrefsLocation"))
        prefsLocationItemAction();
    else if (is("About"))
        aboutItemAction();
}

// These actions are shared with the menu bar's Help items, and each returns true.
bool Window_Main::helpTopicsItemAction()
{
    Window_Help::instance().Show();
    return true;
}

bool Window_Main::keyboardEquivItemAction()
{
    Window_Help::showKeyboardEquivalents();
    return true;
}

bool Window_Main::prefsLocationItemAction()
{
    // The path is the preferences database's, with native separators.
    const QString path = QDir::toNativeSeparators(App::instance().DB.path());
    // Shown as a message: the display reads as 0 until the next key
    // replaces it, and Copy still takes the path as shown.  Like any
    // message it ends the entry: nothing typed or left by a function key
    // waits for the next operator key any more.
    display().showMessage(path);
    // With typing off and no last-command tag, the engine's operator keys treat the message as no
    // value and only switch the pending operator.
    display().setTyping(false);
    mEngine->setLastCommand(QString());
    // Three tape rows: a blue caption, the path, and a blank row.
    Globals::Tape(QStringLiteral("Prefs File Location:"), QStringLiteral("Blue"));
    Globals::Tape(path, QString());
    Globals::Tape(QString(), QString());
    return true;
}

bool Window_Main::updateItemAction()
{
    // A manual check counts as the day's check.
    App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"), Clock::instance().now().date().toString(Qt::ISODate));
    // The date is stored before the check runs, so it counts whatever the check's outcome.
    CheckForUpdate(true);
    return true;
}

bool Window_Main::aboutItemAction()
{
    Window_About::ShowModal();
    return true;
}
