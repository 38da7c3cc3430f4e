// Typing into the display on the real main window: digits, the point,
// delete, the entry limits, and the decimal-places pop-up.

#include "EntryWindowFixture.h"
#include "Screenshot.h"

#include "TestEnv.h"
#include "app/App.h"
#include "app/MainMenuBar.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using WindowTestKit::control;

using TypingTest = EntryWindow;

TEST_F(TypingTest, DigitsAreGroupedAndTheClearKeyShowsCE)
{
    EXPECT_FALSE(typing());
    type("12345");
    EXPECT_EQ(display(), "12,345");
    EXPECT_TRUE(typing());
    EXPECT_EQ(control(w, "ZQ_CalcButton_AC")->shownText(), "CE");
    screenshot("typed_12345");
}

TEST_F(TypingTest, EntryRules)
{
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"0", "0"},          // a typed zero replaces the zero shown
        {"005", "5"},        // no leading zeros
        {".5", ".5"},        // the point may come first
        {"1.2.3", "1.23"},   // a second point is ignored
        {"1.50", "1.50"},    // an entry keeps its trailing zeros
        {"1234.5678", "1,234.5678"},
        {"123 DEL", "12"},   // DEL drops the last character
        {"1. DEL", "1"},
        {"7 DEL", "0"},   // down to zero, still typing
        {"7 DEL 5", "5"},
        {"12.34 DEL DEL DEL DEL DEL", "0"},
        {"5 +/- DEL", "0"},   // the sign alone shows as zero
        {"5 +/- DEL 3", "3"},
        {".5 +/- DEL", "-."},   // the sign stays while the point does
        {".5 +/- DEL 7", "-.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        press(control(w, "ZQ_CalcButton_AC"));   // the entry flag goes off with a clear
        press(control(w, "ZQ_CalcButton_AC"));
        type(c.keys);
        EXPECT_EQ(display(), c.shown);
        EXPECT_TRUE(typing());
    }
}

TEST_F(TypingTest, EntryWithACommaAsTheDecimalSymbol)
{
    reopenWithSymbols(",", ".");
    ASSERT_EQ(control(w, "ZQ_CalcButton_Dot")->Text(), ",");
    type("1234.5.6");   // "." is the point key, whose caption is ","
    EXPECT_EQ(display(), "1.234,56");
    type("DEL DEL");
    EXPECT_EQ(display(), "1.234,");
    type("DEL");
    EXPECT_EQ(display(), "1.234");

    // The limit counts the point the same way: 32 digits and a comma.
    type("AC " + QString(32, '9') + ".99");
    EXPECT_EQ(cleaned(), QString(32, '9') + ".");

    type("AC 12.5");
    press(control(w, "ZQ_CalcButton_MPlus"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 12,5");
    screenshot("comma_decimal");
}

TEST_F(TypingTest, DeleteLeavesAResultAlone)
{
    type("12+");
    ASSERT_FALSE(typing());
    const QString shown = display();
    type("DEL");
    EXPECT_EQ(display(), shown);
    EXPECT_FALSE(typing());
}

TEST_F(TypingTest, AnEntryHoldsThirtyTwoCharactersOrThirtyThreeWithThePoint)
{
    type(QString(32, '9'));
    EXPECT_EQ(cleaned(), QString(32, '9'));
    type("9");
    EXPECT_EQ(cleaned(), QString(32, '9'));
    type(".");
    EXPECT_EQ(cleaned(), QString(32, '9') + ".");
    type("9");
    EXPECT_EQ(cleaned(), QString(32, '9') + ".");
    screenshot("entry_limit");

    // The sign counts as a character.
    press(control(w, "ZQ_CalcButton_AC"));
    type("1 +/-");
    type(QString(40, '2'));
    EXPECT_EQ(cleaned(), "-1" + QString(30, '2'));
}

TEST_F(TypingTest, ADigitAfterATotalBeginsANewCalculation)
{
    type("20+30=");
    ASSERT_TRUE(control(w, "LCD_History")->Text().endsWith("= "));
    const QString items = control(w, "Status_Items")->Text();

    type("DEL");   // DEL after a total changes nothing
    EXPECT_TRUE(control(w, "LCD_History")->Text().endsWith("= "));
    EXPECT_EQ(display(), "50");

    type("7");
    EXPECT_EQ(display(), "7");
    EXPECT_TRUE(control(w, "LCD_History")->Text().isEmpty());
    EXPECT_EQ(control(w, "Status_Items")->Text(), items);
    EXPECT_EQ(tag(), "EQ");   // typing never changes the tag
}

TEST_F(TypingTest, DecimalsMenuOffersFourteenItemsWithOneChecked)
{
    press(control(w, "ZQ_CalcButton_Floats"));   // no answer queued: nothing chosen
    ASSERT_EQ(dialogs->menusShown.size(), 1);
    EXPECT_EQ(decimalsChoice(), 0);
    EXPECT_EQ(App::instance().GetPrefs("NumDecimals", "unset"), "0");   // written by start-up

    chooseDecimals("2 (0.00)");
    EXPECT_EQ(decimalsChoice(), 3);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Floats")->Text(), "2");
    EXPECT_EQ(App::instance().GetPrefs("NumDecimals", ""), "3");
    EXPECT_EQ(display(), "0.00");

    chooseDecimals("Floating");
    EXPECT_EQ(decimalsChoice(), 0);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Floats")->Text(), "F");
    EXPECT_EQ(App::instance().GetPrefs("NumDecimals", ""), "0");
}

TEST_F(TypingTest, DecimalsMenuItemsAndCheckMarks)
{
    dialogs->menuPicturePrefix = QStringLiteral("entry_decimals_menu_");
    chooseDecimals("3 (0.000)");
    press(control(w, "ZQ_CalcButton_Floats"));   // nothing chosen this time
    ASSERT_EQ(dialogs->menus.size(), 2);
    const QList<RecordingDialogService::Item> items = dialogs->menus.last();
    const QStringList captions = {"Floating",   "0 (0)",         "1 (0.0)",      "2 (0.00)",          "3 (0.000)",
                                  "4 (0.0000)", "5 (0.00000)",   "6 (0.000000)", "7 (0.0000000)",     "8 (0.00000000)",
                                  "-",          "Round Decimal", "Auto Decimal", "Digit Grouping (,)"};
    const QStringList names = {"Floating", "F0", "F1", "F2", "F3",           "F4",          "F5",
                               "F6",       "F7", "F8", "",   "RoundDecimal", "AutoDecimal", "DigitGrouping"};
    ASSERT_EQ(items.size(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].separator ? QStringLiteral("-") : items[i].text, captions[i]);
        EXPECT_EQ(items[i].name, names[i]);
        // The fourth fixed setting, rounding and grouping are on.
        EXPECT_EQ(items[i].checked, i == 4 || i == 11 || i == 13);
    }
    // The menu opens below the key's lower-left corner.
    EXPECT_EQ(dialogs->lastMenuPosition,
              control(w, "ZQ_CalcButton_Floats")->mapToGlobal(QPoint(0, control(w, "ZQ_CalcButton_Floats")->height())));
    EXPECT_EQ(decimalsChoice(), 4);   // closing without a choice changes nothing
}

TEST_F(TypingTest, DecimalsMenuUsesTheUserSymbols)
{
    MainWindowTestEnv::setSymbols({",", ".", "$"});
    chooseDecimals("1 (0,0)");
    EXPECT_EQ(decimalsChoice(), 2);
    chooseDecimals("8 (0,00000000)");
    EXPECT_EQ(decimalsChoice(), 9);
    chooseDecimals("Digit Grouping (.)");
    EXPECT_FALSE(decimalsSwitch("DigitGrouping"));
    EXPECT_EQ(App::instance().GetPrefs("ShowThousands", ""), "False");
}

TEST_F(TypingTest, SwitchesAreStoredAndTheDisplayShownAgain)
{
    type("1234.5");
    chooseDecimals("Digit Grouping (,)");
    EXPECT_FALSE(decimalsSwitch("DigitGrouping"));
    EXPECT_EQ(App::instance().GetPrefs("ShowThousands", ""), "False");
    EXPECT_EQ(display(), "1234.5");
    EXPECT_TRUE(typing());   // the entry goes on

    chooseDecimals("Round Decimal");
    EXPECT_FALSE(decimalsSwitch("RoundDecimal"));
    EXPECT_EQ(App::instance().GetPrefs("RoundDecimal", ""), "False");
    chooseDecimals("Auto Decimal");
    EXPECT_TRUE(decimalsSwitch("AutoDecimal"));
    EXPECT_EQ(App::instance().GetPrefs("AutoDecimal", ""), "True");
}

TEST_F(TypingTest, AutomaticDecimalFillsThePlacesFromTheRight)
{
    chooseDecimals("2 (0.00)");
    chooseDecimals("Auto Decimal");
    type("1");
    EXPECT_EQ(display(), "0.01");
    type("2");
    EXPECT_EQ(display(), "0.12");
    type("3");
    EXPECT_EQ(display(), "1.23");
    type(".");   // the point key does nothing here
    EXPECT_EQ(display(), "1.23");
    type("DEL");
    EXPECT_EQ(display(), "0.12");
    screenshot("auto_decimal");

    // After the sign key the digits still join the magnitude.
    type("AC AC 5 +/- 3");
    EXPECT_EQ(display(), "-0.53");
    type("DEL");
    EXPECT_EQ(display(), "-0.05");
}

TEST_F(TypingTest, APastedNumberInScientificFormIsNotExtended)
{
    // A digit or DEL would change the exponent (1e+2005, 1e+20): a digit
    // begins a new entry and DEL leaves the number alone.
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {{"5", "5"}, {".5", ".5"}, {"DEL", "1e+200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QGuiApplication::clipboard()->setText(QStringLiteral("1e200"));
        press(control(w, "ZQ_CalcButton_MenuPaste"));
        ASSERT_EQ(display(), "1e+200");
        ASSERT_TRUE(typing());
        type(c.keys);
        EXPECT_EQ(display(), c.shown);
        EXPECT_TRUE(typing());
    }
}

TEST_F(TypingTest, ChoosingASettingShowsTheShownResultAgain)
{
    // Results that are not the running total stay on the display, in the
    // new form.
    setTaxRate(8);
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"7+2E", "1.41"},          // square root
        {"7+100D", "108.00"},      // amount with tax
        {"20+30=120C", "70.00"},   // change due
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        chooseDecimals("Floating");
        type("AC AC");
        type(c.keys);
        chooseDecimals("2 (0.00)");
        EXPECT_EQ(display(), c.shown);
    }

    // A recalled memory too, and the memory field follows the setting.
    chooseDecimals("Floating");
    type("AC AC 2.5");
    press(control(w, "ZQ_CalcButton_MPlus"));
    type("7+");
    press(control(w, "ZQ_CalcButton_MRecall"));
    ASSERT_EQ(display(), "2.5");
    chooseDecimals("2 (0.00)");
    EXPECT_EQ(display(), "2.50");
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 2.50");

    // A total is shown again at its full precision.
    type("AC 1/3=");
    ASSERT_EQ(display(), "0.33");
    chooseDecimals("5 (0.00000)");
    EXPECT_EQ(display(), "0.33333");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 0.33333");
}

TEST_F(TypingTest, ChoosingASettingKeepsTheSignAndAMessageOnTheDisplay)
{
    // A total that the sign key has turned round keeps its sign; turned back,
    // it is the total again at its full precision.
    type("1/3= +/-");
    ASSERT_EQ(display(), "-0.3333333333333333");
    chooseDecimals("2 (0.00)");
    EXPECT_EQ(display(), "-0.33");
    type("+/-");
    chooseDecimals("5 (0.00000)");
    EXPECT_EQ(display(), "0.33333");

    // A refused division's message stays, so equals still prints nothing.
    type("AC AC 8/0/");
    ASSERT_EQ(display(), "Divide by zero error");
    chooseDecimals("Floating");
    EXPECT_EQ(display(), "Divide by zero error");
    const int rows = int(newTapeRows().size());
    type("=");
    EXPECT_EQ(newTapeRows().size(), rows);
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 0");
}

TEST_F(TypingTest, TypingOverAMessageBeginsANewEntry)
{
    // The preferences file's path shown while an entry is being typed is no
    // entry to extend.
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"5", "5"}, {".5", ".5"}, {"DEL", nullptr},   // nothing to delete: the path stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type("AC AC 12");
        ASSERT_TRUE(typing());
        control<MainMenuBar>(w, "MenuBar")->item(QStringLiteral("PrefsLocationItem"))->trigger();
        const QString path = display();
        ASSERT_TRUE(path.endsWith(QStringLiteral("Abacor.prefs")));
        type(c.keys);
        EXPECT_EQ(display(), c.shown ? QString::fromLatin1(c.shown) : path);
    }
}

TEST_F(TypingTest, InHexadecimalTheMenuLeavesMemoryAndGrandTotalAlone)
{
    type("5+5=");
    press(control(w, "ZQ_CalcButton_MPlus"));
    switchBase(16);
    const QString mem = control(w, "Status_Mem")->Text();
    const QString rt = control(w, "Status_RT")->Text();
    ASSERT_EQ(display(), "A");
    chooseDecimals("3 (0.000)");
    EXPECT_EQ(display(), "A");
    EXPECT_EQ(control(w, "Status_Mem")->Text(), mem);
    EXPECT_EQ(control(w, "Status_RT")->Text(), rt);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Floats")->Text(), "3");
}
