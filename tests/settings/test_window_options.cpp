// The settings window driven through its real widgets, against the real
// main window, with a fresh database for every test.

#include "TypeText.h"
#include "settings/Window_Options.h"

#include "MainWindowTestEnv.h"
#include "WindowTestKit.h"
#include "TestEnv.h"
#include "TestPrinting.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/SettingsTable.h"
#include "controls/OKCancelButton.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using WindowTestKit::control;

using OptionsLogic::Settings;
using Writes = QList<QPair<QString, QString>>;

namespace {

// Every row of the preference table, in row order.
Writes allPrefs()
{
    // Reads the whole Prefs table, in rowid order, so a test can compare the stored state before
    // and after an action.
    Writes rows;
    Statement select = App::instance().DB.prepare(QStringLiteral("SELECT key, value FROM Prefs ORDER BY rowid"));
    while (select.next())
        rows.append({select.text(0), select.text(1)});
    return rows;
}

// Records the preference writes (inserts and updates), in the order made.
class PrefWriteRecorder {
public:
    // sqlite3_update_hook keeps one hook per connection, and a new call replaces the old one. A
    // recorder therefore records only while it is the newest, and its destructor clears the hook
    // so no callback reaches a destroyed recorder.
    PrefWriteRecorder() { sqlite3_update_hook(App::instance().DB.handle(), &PrefWriteRecorder::hook, this); }
    ~PrefWriteRecorder() { sqlite3_update_hook(App::instance().DB.handle(), nullptr, nullptr); }

    // Key and value of each write; a row written twice shows twice.
    Writes writes() const
    {
        Writes result;
        // Each recorded rowid is looked up now, so a row written twice shows its latest value
        // twice, and a row deleted since then is skipped.
        for (sqlite3_int64 rowid : mRows) {
            Statement select = App::instance().DB.prepare(QStringLiteral("SELECT key, value FROM Prefs WHERE rowid=?"));
            select.bind(1, static_cast<long long>(rowid));
            if (select.next())
                result.append({select.text(0), select.text(1)});
        }
        return result;
    }
    QStringList keys() const
    {
        QStringList k;
        for (const auto& w : writes())
            k << w.first;
        return k;
    }

private:
    // The hook receives the operation, database name, table name and rowid. Only inserts and
    // updates to Prefs are kept, with the table name matched without regard to case.
    static void hook(void* self, int op, const char*, const char* table, sqlite3_int64 rowid)
    {
        if (QByteArray(table).compare("Prefs", Qt::CaseInsensitive) == 0 && op != SQLITE_DELETE)
            static_cast<PrefWriteRecorder*>(self)->mRows.append(rowid);
    }
    QList<sqlite3_int64> mRows;
};

// Key case is not part of what the tests check, so both lists are compared with keys in upper
// case.
Writes upperKeys(Writes writes)
{
    for (auto& w : writes)
        w.first = w.first.toUpper();
    return writes;
}

class WindowOptionsTest : public WindowTest {
protected:
    // Today's update check counts as done (no CheckForUpdates row among the
    // stored settings).
    WindowOptionsTest() : WindowTest(QuietStart::CheckedToday) {}

    // The locale is fixed to US English so the default symbols the tests expect are ".", "," and
    // "$".
    void SetUp() override
    {
        WindowTest::SetUp();
        App::instance().aCurrentLocale = QLocale(QLocale::English, QLocale::UnitedStates);
        main = &Window_Main::instance();
        // The main timer's first tick (which floats the window and stores
        // "TopMost") done now, so that it cannot fall among the writes a
        // test records.
        WindowTestKit::tick(main, "Timer_Main");
        QCoreApplication::processEvents();
    }

    // Puts other settings in force in the main window, as an earlier OK in
    // the settings window did.
    template <class Change>
    void inForce(Change change)
    {
        // Starts from the settings in force, so a change to one member leaves all the others as
        // they were.
        Settings s = main->settingsInForce();
        change(s);
        main->applySettings(s, false);
    }
    // Gives the main window's content area this width, as a drag of its
    // edge does.
    void setContentWidth(int width)
    {
        main->resize(width, main->height());
        // Activating the layout applies the new width at once, before a test measures the central
        // widget.
        if (main->layout())
            main->layout()->activate();
    }

    static void closeMainWindow() { MainWindowTestEnv::closeMainWindow(); }

    // Opens the settings window, lets `drive` work its widgets, and returns
    // the dialog's result once it has closed.
    int openOptions(std::function<void(Window_Options&)> drive,
                    Window_Options::Focus focus = Window_Options::Focus::Default)
    {
        // The handler is queued before ShowModal. The scripted dialog service runs it once the
        // modal dialog is shown, and a failed ASSERT inside returns only from the handler. Making
        // the dialog the active window lets focus checks and key clicks act on it.
        dialogs->dialogHandlers.push_back([drive](QDialog& dialog) {
            auto* options = qobject_cast<Window_Options*>(&dialog);
            ASSERT_NE(options, nullptr);
            QApplication::setActiveWindow(options);
            drive(*options);
        });
        return Window_Options::ShowModal(focus);
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // The text is cleared with a real keystroke and then typed one character at a time, so
        // each field's mask judges every key as it would for a user.
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeCharacters(field, text);
    }
    // The dialog's controls, found by their names.
    static QLineEdit* field(const Window_Options& w, const char* name) { return control<QLineEdit>(&w, name); }
    static QCheckBox* box(const Window_Options& w, const char* name) { return control<QCheckBox>(&w, name); }
    static QPushButton* button(const Window_Options& w, const char* name) { return control<QPushButton>(&w, name); }
    // Clicks a check box on its square.
    static void tick(QCheckBox* box)
    {
        // The click goes to the centre of the indicator rectangle that the widget's style reports
        // for this box.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
    }
    // RightButton is the OK button and LeftButton the Cancel button.
    static void clickOK(Window_Options& w) { QTest::mouseClick(button(w, "RightButton"), Qt::LeftButton); }
    static void clickCancel(Window_Options& w) { QTest::mouseClick(button(w, "LeftButton"), Qt::LeftButton); }
    // What the six fields and ten check boxes show.
    static OptionsLogic::Fields shownFields(const Window_Options& w)
    {
        // Gathers what every control shows into a Fields value, so it can be compared whole with
        // OptionsLogic::fieldsFrom.
        OptionsLogic::Fields f;
        f.taxRate = field(w, "TextField_TaxRate")->text();
        f.arc = field(w, "TextField_ButtonArc")->text();
        f.thousands = field(w, "TextField_ThousSep")->text();
        f.decimal = field(w, "TextField_DecSep")->text();
        f.currency = field(w, "TextField_Currency")->text();
        f.places = field(w, "TextField_FlDecimalPlaces")->text();
        f.dec = box(w, "CheckBox_Dec")->isChecked();
        f.hex = box(w, "CheckBox_Hex")->isChecked();
        f.bin = box(w, "CheckBox_Bin")->isChecked();
        f.oct = box(w, "CheckBox_Oct")->isChecked();
        f.rubberViews = box(w, "CheckBox_RubberView")->isChecked();
        f.bold = box(w, "CheckBox_BoldButtonText")->isChecked();
        f.showItems = box(w, "CheckBox_ShowItemCount")->isChecked();
        f.printSchedule = box(w, "CheckBox_PrintSchedule")->isChecked();
        f.printCharts = box(w, "CheckBox_PrintCharts")->isChecked();
        f.updates = box(w, "CheckBox_Updates")->isChecked();
        return f;
    }

    // Clicks the main window's keys for `keys` ("2.5" clicks 2, the point key, 5).
    void enter(const QString& keys) { pressKeys(*main, keys); }

    Window_Main* main = nullptr;
};

TEST_F(WindowOptionsTest, OpensWithTheSettingsInForce)
{
    // A fresh installation: the stored defaults replaced the window's own at start.
    openOptions([this](Window_Options& w) {
        // Equal minimum and maximum sizes keep the window at its designed 370 by 468.
        EXPECT_EQ(w.size(), QSize(370, 468));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(field(w, "TextField_TaxRate")->text(), "0");
        EXPECT_EQ(field(w, "TextField_ButtonArc")->text(), "6");
        EXPECT_EQ(field(w, "TextField_FlDecimalPlaces")->text(), "16");
        EXPECT_EQ(field(w, "TextField_DecSep")->text(), ".");
        EXPECT_EQ(field(w, "TextField_ThousSep")->text(), ",");
        EXPECT_EQ(field(w, "TextField_Currency")->text(), "$");
        EXPECT_EQ(shownFields(w), OptionsLogic::fieldsFrom(main->settingsInForce()));
        EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_TaxRate"));
    });

    // Other values in force, a currency symbol of several characters among them.
    inForce([](Settings& s) {
        s.taxRate = 8.25;
        s.arc = 11;
        s.flDecimalPlaces = 4;
        s.barOct = true;
        s.bold = true;
        s.showItems = false;
        s.symbols.currency = QStringLiteral("kr");
    });
    // The second opening shows the values put in force above, and OK keeps the two-character "kr"
    // instead of falling back to a one-character symbol.
    openOptions([](Window_Options& w) {
        EXPECT_EQ(field(w, "TextField_TaxRate")->text(), "8.25");
        EXPECT_EQ(field(w, "TextField_ButtonArc")->text(), "11");
        EXPECT_EQ(field(w, "TextField_FlDecimalPlaces")->text(), "4");
        EXPECT_EQ(field(w, "TextField_Currency")->text(), "kr");
        EXPECT_TRUE(box(w, "CheckBox_Oct")->isChecked());
        EXPECT_TRUE(box(w, "CheckBox_BoldButtonText")->isChecked());
        EXPECT_FALSE(box(w, "CheckBox_ShowItemCount")->isChecked());
        clickOK(w);
    });
    EXPECT_EQ(main->settingsInForce().symbols.currency, "kr");   // a longer symbol stays in force
    EXPECT_EQ(App::instance().GetPrefs("CurrencySymbol", ""), "kr");
}

TEST_F(WindowOptionsTest, OkWithUnchangedInputWritesTheSixteenKeysInOrder)
{
    // A content width away from the design lets the test see whether OK resizes the main window.
    setContentWidth(700);
    QCoreApplication::processEvents();
    const QSize sizeBefore(main->centralWidget()->width(), main->centralWidget()->height());
    ASSERT_EQ(sizeBefore.width(), 700);
    const Settings before = main->settingsInForce();
    const QString displayBefore = control(main, "LCD_Main")->Text();

    PrefWriteRecorder recorder;
    const int result = openOptions([](Window_Options& w) { clickOK(w); });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Window_Options::existing(), nullptr);
    // OK writes all sixteen keys even when nothing changed, in this fixed order. The settings,
    // content size and display stay as they were.
    const Writes expected = {
        {"ArcCorners", "6"},           {"TaxRate", "0"},          {"DecimalSymbol", "."},
        {"ThousandSymbol", ","},       {"CurrencySymbol", "$"},   {"BoldButtonText", "False"},
        {"ShowItemCount", "True"},     {"FlDecimalPlaces", "16"}, {"PrintLoanSchedule", "True"},
        {"PrintLoanPieChart", "True"}, {"RubberViews", "True"},   {"CheckForUpdates", "True"},
        {"NumberBarDec", "True"},      {"NumberBarHex", "True"},  {"NumberBarBin", "True"},
        {"NumberBarOct", "False"},
    };
    EXPECT_EQ(upperKeys(recorder.writes()), upperKeys(expected));
    EXPECT_EQ(main->settingsInForce(), before);
    EXPECT_EQ(QSize(main->centralWidget()->width(), main->centralWidget()->height()), sizeBefore);
    EXPECT_EQ(control(main, "LCD_Main")->Text(), displayBefore);
}

// One row: keys entered first, the new decimal and thousands symbols, the expected display, and
// the sum's value in plain "." notation.
struct SymbolChange {
    const char* keys;   // entered on the main window first
    const char* decimal;
    const char* thousands;
    const char* shown;   // the display afterwards
    const char* value;   // what a following + adds
};

class SymbolChangeTest : public WindowOptionsTest, public ::testing::WithParamInterface<SymbolChange> {};

TEST_P(SymbolChangeTest, TheShownValueKeepsItsValueUnderTheNewSymbols)
{
    const SymbolChange& row = GetParam();
    enter(QString::fromUtf8(row.keys));
    // Each symbol is typed in its own field and checked only at OK.
    openOptions([&row](Window_Options& w) {
        type(field(w, "TextField_DecSep"), QString::fromUtf8(row.decimal));
        type(field(w, "TextField_ThousSep"), QString::fromUtf8(row.thousands));
        clickOK(w);
    });
    EXPECT_EQ(main->settingsInForce().symbols.decimal, QString::fromUtf8(row.decimal));
    EXPECT_EQ(main->settingsInForce().symbols.thousands, QString::fromUtf8(row.thousands));
    EXPECT_EQ(control(main, "LCD_Main")->Text(), QString::fromUtf8(row.shown));
    EXPECT_EQ(control(main, "ZQ_CalcButton_Dot")->Text(), QString::fromUtf8(row.decimal));

    // The test clock moves on before the key clicks that follow.
    clock->advanceMs(200);
    QTest::mouseClick(control(main, "ZQ_CalcButton_Plus"), Qt::LeftButton);
    QTest::mouseClick(control(main, "ZQ_CalcButton_Equals"), Qt::LeftButton);   // the total as a number
    EXPECT_EQ(Globals::bgSTR(Globals::bgVAL(QString(), -1), 10), QString::fromUtf8(row.value));
}

// In the second row the symbols are swapped, so 1234.5 must show as "1.234,5" and still add as
// 1234.5.
INSTANTIATE_TEST_SUITE_P(Table, SymbolChangeTest,
                         ::testing::Values(SymbolChange{"2.5", ",", " ", "2,5", "2.5"},
                                           SymbolChange{"1234.5", ",", ".", "1.234,5",
                                                        "1234.5"}));   // the two symbols swapped

TEST_F(WindowOptionsTest, ADisplayThatCannotBeReadStillStoresAndCloses)
{
    // The main-window link now throws on every use, so any step of OK that reaches the display
    // fails. OK must still store all sixteen keys, apply the arc, close as accepted and report the
    // error in one message box.
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { throw std::runtime_error("display gone"); });
    PrefWriteRecorder recorder;
    const int result = openOptions([](Window_Options& w) {
        type(field(w, "TextField_ButtonArc"), "9");
        // The failure ends at the window's own boundary, not in Qt's dispatch.
        EXPECT_NO_THROW(clickOK(w));
    });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(recorder.writes().size(), 16);
    EXPECT_EQ(main->settingsInForce().arc, 9);
    EXPECT_EQ(App::instance().GetPrefs("ArcCorners", ""), "9");
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);   // the error is reported, not swallowed
    EXPECT_TRUE(dialogs->messageBoxes.first().contains("display gone"));
}

struct RefusedSymbols {
    const char* decimal;
    const char* thousands;
    const char* currency;
    const char* fieldToCorrect;
};

class RefusedSymbolsTest : public WindowOptionsTest, public ::testing::WithParamInterface<RefusedSymbols> {};

// Each refused set must write no key, keep the window open with focus on the field to correct, and
// show a notice. Correcting the three fields in the same window must then be accepted, with the
// display unchanged.
TEST_P(RefusedSymbolsTest, AreRefusedWithANoticeAndTheWindowStaysOpen)
{
    const RefusedSymbols& row = GetParam();
    enter("1.5");
    const QString displayBefore = control(main, "LCD_Main")->Text();
    const Writes prefsBefore = allPrefs();

    bool stayedOpen = false;
    QString focusedField;
    QStringList written;
    const int result = openOptions([&](Window_Options& w) {
        type(field(w, "TextField_DecSep"), QString::fromUtf8(row.decimal));
        type(field(w, "TextField_ThousSep"), QString::fromUtf8(row.thousands));
        type(field(w, "TextField_Currency"), QString::fromUtf8(row.currency));
        {
            PrefWriteRecorder recorder;
            clickOK(w);
            written = recorder.keys();
        }
        // Staying visible is not enough, so the dialog's result must also not be Accepted.
        stayedOpen = w.isVisible() && w.result() != QDialog::Accepted;
        focusedField = w.focusWidget() ? w.focusWidget()->objectName() : QString();
        // Put right, the same window takes the settings.
        type(field(w, "TextField_DecSep"), ".");
        type(field(w, "TextField_ThousSep"), ",");
        type(field(w, "TextField_Currency"), "$");
        clickOK(w);
    });

    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focusedField, QString::fromUtf8(row.fieldToCorrect));
    EXPECT_TRUE(written.isEmpty()) << written.join(" ").toStdString();
    EXPECT_TRUE(dialogs->dialogsShown.contains("Abacor Settings"));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(main->settingsInForce().symbols.decimal, ".");
    EXPECT_EQ(main->settingsInForce().symbols.thousands, ",");
    EXPECT_EQ(control(main, "LCD_Main")->Text(), displayBefore);
    Q_UNUSED(prefsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSymbolsTest,
    ::testing::Values(RefusedSymbols{"5", ",", "$", "TextField_DecSep"},
                      RefusedSymbols{".", "0", "$", "TextField_ThousSep"},
                      RefusedSymbols{".", "b", "$", "TextField_ThousSep"},   // a hexadecimal digit
                      RefusedSymbols{".", ",", "-", "TextField_Currency"},   // the minus sign
                      RefusedSymbols{"+", ",", "$", "TextField_DecSep"},     // the sign of an exponent
                      RefusedSymbols{".", ",", "e", "TextField_Currency"},   // the exponent's letter
                      RefusedSymbols{",", ",", "$", "TextField_ThousSep"},
                      RefusedSymbols{".", ",", ".", "TextField_Currency"},
                      RefusedSymbols{".", "$", "$", "TextField_Currency"}));

TEST_F(WindowOptionsTest, DefaultThenOkRestoresTheDefaults)
{
    // The locale is set before Default is clicked, so Default takes the German symbols.
    App::instance().aCurrentLocale = QLocale(QLocale::German, QLocale::Germany);
    inForce([](Settings& s) {
        s.taxRate = 7.5;
        s.arc = 2;
        s.flDecimalPlaces = 3;
        s.barDec = s.barHex = s.barBin = false;
        s.bold = true;
        s.showItems = false;
        s.printSchedule = s.printCharts = s.checkForUpdates = false;
    });

    openOptions([](Window_Options& w) {
        // Default only fills the fields: the window stays open, and the empty tax field is stored
        // as 0 at OK.
        QTest::mouseClick(button(w, "PushButton_Default"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(field(w, "TextField_TaxRate")->text(), "");
        clickOK(w);
    });

    const QLocale german(QLocale::German, QLocale::Germany);
    Settings expected;
    expected.arc = 6;
    expected.taxRate = 0;
    expected.symbols = {german.decimalPoint(), german.groupSeparator(), german.currencySymbol()};
    expected.flDecimalPlaces = 16;
    expected.barDec = expected.barHex = expected.barBin = expected.barOct = true;
    expected.rubberViews = true;
    expected.bold = false;
    expected.showItems = false;   // Default leaves the item count alone
    expected.printSchedule = expected.printCharts = expected.checkForUpdates = true;
    EXPECT_EQ(main->settingsInForce(), expected);
    EXPECT_EQ(control(main, "ZQ_CalcButton_Dot")->Text(), ",");
    // Every key and value the settings table derives from the expected settings must be stored.
    // The "missing" fallback would show a key that was never written.
    for (const auto& [key, value] : SettingsTable::writes(expected))
        EXPECT_EQ(App::instance().GetPrefs(key, "missing"), value) << key.toStdString();
}

TEST_F(WindowOptionsTest, CancelAfterEditsChangesNothing)
{
    enter("42.5");
    // Three ways to close without OK: the Cancel button, Escape in a field, and close().
    const QList<std::function<void(Window_Options&)>> closings = {
        clickCancel,
        [](Window_Options& w) { QTest::keyClick(field(w, "TextField_TaxRate"), Qt::Key_Escape); },
        [](Window_Options& w) { w.close(); },
    };
    for (const auto& close : closings) {
        // Snapshots are taken inside the loop, so each closing is measured against the state just
        // before it.
        const Writes prefsBefore = allPrefs();
        const Settings settingsBefore = main->settingsInForce();
        const QString displayBefore = control(main, "LCD_Main")->Text();
        const QSize sizeBefore(main->centralWidget()->width(), main->centralWidget()->height());

        // The edits include Default, so even its changes must be dropped.
        const int result = openOptions([&close](Window_Options& w) {
            type(field(w, "TextField_TaxRate"), "9");
            type(field(w, "TextField_DecSep"), ",");
            tick(box(w, "CheckBox_RubberView"));
            QTest::mouseClick(button(w, "PushButton_Default"), Qt::LeftButton);
            close(w);
        });

        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(allPrefs(), prefsBefore);
        EXPECT_EQ(main->settingsInForce(), settingsBefore);
        EXPECT_EQ(control(main, "LCD_Main")->Text(), displayBefore);
        EXPECT_EQ(control(main, "ZQ_CalcButton_Dot")->Text(), ".");
        EXPECT_EQ(QSize(main->centralWidget()->width(), main->centralWidget()->height()), sizeBefore);
    }
    // The next opening shows the settings in force, not the abandoned edits.
    openOptions([](Window_Options& w) { EXPECT_EQ(field(w, "TextField_TaxRate")->text(), "0"); });
}

TEST_F(WindowOptionsTest, SwitchingStretchingRestoresTheDesignedWindow)
{
    // Each pass starts from a widened window with the tape hidden, then flips rubber views in one
    // direction. First it is switched off, then on again.
    for (bool stretch : {false, true}) {
        // A wider window with the tape hidden.
        if (control<TapeList>(main, "Listbox_Tape")->isVisible())
            QTest::mouseClick(control(main, "ZQ_CalcButton_ShowTape"), Qt::LeftButton);
        setContentWidth(640);
        QCoreApplication::processEvents();
        ASSERT_NE(main->centralWidget()->width(), 549);

        openOptions([stretch](Window_Options& w) {
            // The box must show the opposite of what this pass will set, which confirms the
            // previous pass's setting was in force.
            EXPECT_NE(box(w, "CheckBox_RubberView")->isChecked(), stretch);
            tick(box(w, "CheckBox_RubberView"));
            clickOK(w);
        });
        QCoreApplication::processEvents();

        EXPECT_EQ(main->settingsInForce().rubberViews, stretch);
        // Either switch brings the content back to 549 by 356 and shows the tape and stopwatch,
        // storing both as shown.
        EXPECT_EQ(main->centralWidget()->width(), 549);
        EXPECT_EQ(main->centralWidget()->height(), 356);
        EXPECT_TRUE(control<TapeList>(main, "Listbox_Tape")->isVisible());
        EXPECT_TRUE(control(main, "ZQ_CalcButton_SWTime")->isVisible());
        EXPECT_EQ(App::instance().GetPrefs("ShowTape", ""), "True");
        EXPECT_EQ(App::instance().GetPrefs("ShowStopWatch", ""), "True");
        EXPECT_EQ(App::instance().GetPrefs("RubberViews", ""), stretch ? "True" : "False");
    }
}

TEST_F(WindowOptionsTest, FieldsKeepToTheirMasksAndSelectOnFocus)
{
    openOptions([](Window_Options& w) {
        struct Row {
            QLineEdit* field;
            QString typed;
            QString kept;
        };
        // Each row gives the typed text and what the mask keeps. The arc takes digits only. The
        // separators and currency keep one character, even a surrogate pair. Places takes a minus
        // and digits, and the tax rate takes any text.
        const QList<Row> rows = {
            {field(w, "TextField_ButtonArc"), "1a2b34", "123"},
            {field(w, "TextField_DecSep"), ",.", ","},
            {field(w, "TextField_ThousSep"), " x", " "},
            {field(w, "TextField_Currency"), QString::fromUtf8("\u20AC$"), QString::fromUtf8("\u20AC")},
            {field(w, "TextField_Currency"), QString::fromUcs4(U"\U0001D11Ex"), QString::fromUcs4(U"\U0001D11E")},
            {field(w, "TextField_FlDecimalPlaces"), "-1x", "-1"},
            {field(w, "TextField_TaxRate"), "6.875 percent", "6.875 percent"},
        };
        for (const Row& row : rows) {
            type(row.field, row.typed);
            EXPECT_EQ(row.field->text(), row.kept) << row.field->objectName().toStdString();
        }
        // Tabbing into a field selects its whole text.
        field(w, "TextField_ButtonArc")->setFocus(Qt::OtherFocusReason);
        field(w, "TextField_ButtonArc")->deselect();
        QTest::keyClick(field(w, "TextField_ButtonArc"), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_ThousSep"));
        EXPECT_EQ(field(w, "TextField_ThousSep")->selectedText(), field(w, "TextField_ThousSep")->text());
    });
}

TEST_F(WindowOptionsTest, TabOrderFollowsTheRows)
{
    // Tab runs through the fields, then the check boxes, then Cancel, OK and Default. The
    // item-count box comes last, after the buttons.
    openOptions([](Window_Options& w) {
        // clang-format off
        const QList<QWidget*> order = {
            field(w, "TextField_TaxRate"), field(w, "TextField_ButtonArc"), field(w, "TextField_ThousSep"), field(w, "TextField_DecSep"),
            field(w, "TextField_Currency"), field(w, "TextField_FlDecimalPlaces"), box(w, "CheckBox_Dec"), box(w, "CheckBox_Hex"), box(w, "CheckBox_Bin"),
            box(w, "CheckBox_Oct"), box(w, "CheckBox_RubberView"), box(w, "CheckBox_BoldButtonText"), box(w, "CheckBox_PrintSchedule"),
            box(w, "CheckBox_PrintCharts"), box(w, "CheckBox_Updates"), button(w, "LeftButton"),
            button(w, "RightButton"), button(w, "PushButton_Default"), box(w, "CheckBox_ShowItemCount"),
        };
        // clang-format on
        ASSERT_EQ(w.focusWidget(), order.first());
        for (int i = 0; i + 1 < order.size(); ++i) {
            QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(w.focusWidget(), order[i + 1]) << "after " << order[i]->objectName().toStdString();
        }
        // Default must not be the auto-default, so Return in a field presses OK.
        EXPECT_FALSE(button(w, "PushButton_Default")->autoDefault());
        EXPECT_TRUE(button(w, "RightButton")->isDefault());
    });
}

TEST_F(WindowOptionsTest, TaxRateItemOpensWithTheRateSelected)
{
    inForce([](Settings& s) { s.taxRate = 6.875; });
    openOptions(
        [](Window_Options& w) {
            EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_TaxRate"));
            EXPECT_EQ(field(w, "TextField_TaxRate")->selectedText(), "6.875");
            QTest::keyClicks(field(w, "TextField_TaxRate"), "5");
            QTest::keyClick(field(w, "TextField_TaxRate"), Qt::Key_Return);   // Return presses OK
        },
        Window_Options::Focus::TaxRate);
    EXPECT_EQ(main->settingsInForce().taxRate, 5.0);
    EXPECT_EQ(App::instance().GetPrefs("TaxRate", ""), "5");
}

// With "," as the decimal symbol the rate is shown with ","; a text that is
// no number is refused with a notice, and the window stays open.  A rate is
// never grouped, so a typed "." is its point even where "." groups digits.
TEST_F(WindowOptionsTest, TaxRateIsReadWithTheUsersDecimalSymbol)
{
    // The main window is closed and the symbols stored before it is opened again, so the new
    // window starts with "," as its point and "." as its grouping.
    closeMainWindow();
    App::instance().SetPrefs(QStringLiteral("DecimalSymbol"), QStringLiteral(","));
    App::instance().SetPrefs(QStringLiteral("ThousandSymbol"), QStringLiteral("."));
    main = &Window_Main::instance();
    inForce([](Settings& s) { s.taxRate = 6.875; });

    QString shown;
    QStringList refusedWrites;
    bool stayedOpen = false;
    QString focused;
    const int result = openOptions([&](Window_Options& w) {
        shown = field(w, "TextField_TaxRate")->text();
        WindowTestKit::screenshot(&w, QStringLiteral("settings_comma_tax_rate"));
        // Each refused text must write nothing and show its own notice, so two notices are
        // counted.
        for (const char* bad : {"abc", "1.000,5"}) {   // no grouping in a rate
            type(field(w, "TextField_TaxRate"), QString::fromLatin1(bad));
            PrefWriteRecorder recorder;
            clickOK(w);
            refusedWrites += recorder.keys();
        }
        stayedOpen = w.isVisible() && w.result() != QDialog::Accepted;
        focused = w.focusWidget() ? w.focusWidget()->objectName() : QString();
        // Under these symbols "." is the grouping symbol, yet the rate takes it as its point.
        type(field(w, "TextField_TaxRate"), "7.5");
        clickOK(w);
    });

    EXPECT_EQ(shown, "6,875");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focused, "TextField_TaxRate");
    EXPECT_TRUE(refusedWrites.isEmpty()) << refusedWrites.join(" ").toStdString();
    EXPECT_EQ(dialogs->dialogsShown.count("Abacor Settings"), 2);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(main->settingsInForce().taxRate, 7.5);
    EXPECT_EQ(App::instance().GetPrefs("TaxRate", ""), "7.5");

    // The tax key uses the rate: 7.5 % on 100.
    enter("100");
    QTest::mouseClick(control(main, "ZQ_CalcButton_Tax_D"), Qt::LeftButton);
    // 100 plus 7.5 % is 107.5, shown with the "," point.
    EXPECT_EQ(control(main, "LCD_Main")->Text(), "107,5");
}

TEST_F(WindowOptionsTest, FewerPlacesReformatTheFloatingDisplayAtOnce)
{
    // Entered keys leave the display floating, with five places.
    enter("1.23456");
    ASSERT_EQ(control(main, "LCD_Main")->Text(), "1.23456");   // floating
    openOptions([](Window_Options& w) {
        type(field(w, "TextField_FlDecimalPlaces"), "2");
        clickOK(w);
    });
    EXPECT_EQ(main->settingsInForce().flDecimalPlaces, 2);
    // The display is reformatted at OK, without a new key: 1.23456 at two places shows 1.23.
    EXPECT_EQ(control(main, "LCD_Main")->Text(), "1.23");
    EXPECT_EQ(App::instance().GetPrefs("FlDecimalPlaces", ""), "2");
}

TEST_F(WindowOptionsTest, StatusFieldsFollowAChangeOfSymbols)
{
    // The running total is 1234.5 + 1.25 = 1235.75, stored in memory too. The average of the two
    // entries is 617.875, shown with four places.
    enter("1234.5 + 1.25 = M+");
    ASSERT_EQ(control(main, "Status_RT")->Text(), "RT: 1,235.75");
    openOptions([](Window_Options& w) {
        type(field(w, "TextField_DecSep"), ",");
        type(field(w, "TextField_ThousSep"), ".");
        clickOK(w);
    });
    EXPECT_EQ(control(main, "Status_RT")->Text(), "RT: 1.235,75");
    EXPECT_EQ(control(main, "Status_Mem")->Text(), "Mem: 1.235,75");
    EXPECT_EQ(control(main, "Status_Avg")->Text(), "Avg: 617,8750");

    // Back to the usual symbols: the fields read as before.
    openOptions([](Window_Options& w) {
        // The thousands symbol is typed before the decimal, so both fields briefly hold ",". This
        // passes because the symbols are checked only at OK.
        type(field(w, "TextField_ThousSep"), ",");
        type(field(w, "TextField_DecSep"), ".");
        clickOK(w);
    });
    EXPECT_EQ(control(main, "Status_RT")->Text(), "RT: 1,235.75");
    EXPECT_EQ(control(main, "Status_Mem")->Text(), "Mem: 1,235.75");
    EXPECT_EQ(control(main, "Status_Avg")->Text(), "Avg: 617.8750");
}

TEST_F(WindowOptionsTest, OpensFromTheOptionsPopup)
{
    inForce([](Settings& s) { s.taxRate = 6.875; });
    for (const QString& item : {QStringLiteral("Other Options"), QStringLiteral("Tax Rate = 6.875")}) {
        bool opened = false;
        QString selected;
        // The queued menu answer picks this popup item; both items must open the window with the
        // rate field focused and its text selected.
        dialogs->menuAnswers.push_back({item});
        dialogs->dialogHandlers.push_back([&](QDialog& dialog) {
            auto* w = qobject_cast<Window_Options*>(&dialog);
            ASSERT_NE(w, nullptr);
            opened = true;
            selected = field(*w, "TextField_TaxRate")->selectedText();
            EXPECT_EQ(w->focusWidget(), field(*w, "TextField_TaxRate"));
        });
        // The test clock moves on before the popup key is clicked.
        clock->advanceMs(200);
        QTest::mouseClick(control(main, "ZQ_CalcButton_MenuOptions"), Qt::LeftButton);
        EXPECT_TRUE(opened) << item.toStdString();
        EXPECT_EQ(selected, "6.875") << item.toStdString();
        EXPECT_EQ(Window_Options::existing(), nullptr);
    }
}

TEST_F(WindowOptionsTest, Screenshots)
{
    enter("1234.5");
    openOptions([](Window_Options& w) {
        EXPECT_FALSE(WindowTestKit::screenshot(&w, QStringLiteral("settings_window")).isEmpty());
        // An arc of 0 gives the square keys, the new symbols give "1 234,5" and ",", and ticking
        // the box gives bold captions, as the screenshot below shows.
        type(field(w, "TextField_ButtonArc"), "0");
        type(field(w, "TextField_DecSep"), ",");
        type(field(w, "TextField_ThousSep"), " ");
        tick(box(w, "CheckBox_BoldButtonText"));
        clickOK(w);
    });
    QCoreApplication::processEvents();
    // Square keys, bold captions, "1 234,5" on the display and "," on the point key.
    EXPECT_EQ(control(main, "LCD_Main")->Text(), "1 234,5");
    EXPECT_FALSE(WindowTestKit::screenshot(main, QStringLiteral("settings_applied_main_window")).isEmpty());
}

}   // namespace
