// Stored preferences that are damaged, checked where the main window reads
// them, and a damaged preference file at start-up.

#include "WindowMainTestSupport.h"

#include "app/Globals.h"

#include <QFile>

using WindowTestKit::control;

namespace {

using MainWindowPrefs = MainWindowTest;

// Each row stores three preferences as text and opens a fresh window. The first row is kept as
// written. In the later rows, "1e18", negative corner counts, "12abc", "inf", "1001" and empty
// text each give the setting's default: 6 corners, 16 places and a 0 tax rate. The second row
// shows the limits differ per setting: 0 corners and a -2 tax rate are kept, while -1 places reads
// as 0 rather than 16.
TEST_F(MainWindowPrefs, NumbersOutOfTheirRangeFallBackToTheirDefaults)
{
    const struct {
        const char* arc;
        const char* places;
        const char* tax;
        std::int64_t wantArc;
        std::int64_t wantPlaces;
        double wantTax;
    } rows[] = {
        {"12", "3", "7.5", 12, 3, 7.5},  {"0", "-1", "-2", 0, 0, -2},       {"1e18", "1e18", "1e308", 6, 16, 0},
        {"-5", "100", "1001", 6, 16, 0}, {"12abc", "abc", "inf", 6, 16, 0}, {"", "", "", 6, 16, 0},
    };
    for (const auto& r : rows) {
        setPref("ArcCorners", r.arc);
        setPref("FlDecimalPlaces", r.places);
        setPref("TaxRate", r.tax);
        Window_Main& w = open();
        EXPECT_EQ(w.settingsInForce().arc, r.wantArc) << r.arc;
        EXPECT_EQ(w.settingsInForce().flDecimalPlaces, r.wantPlaces) << r.places;
        EXPECT_EQ(w.settingsInForce().taxRate, r.wantTax) << r.tax;
        closeMain();
    }
    // None of the damaged values raises a message box; they are replaced without a word.
    EXPECT_TRUE(dialogs->messageBoxes.isEmpty());
}

// The rows go straight into the Prefs table with SQL NULL values rather than through setPref, so
// the window meets a null where it expects text, and each setting must come back as its default.
TEST_F(MainWindowPrefs, ANullReadsAsTheDefault)
{
    for (const char* key : {"RUBBERVIEWS", "SHOWITEMCOUNT", "PRINTLOANPIECHART", "SHOWTAPE", "WINDOWWIDTH", "TAXRATE"})
        ASSERT_TRUE(App::instance().DB.exec(
            QStringLiteral("INSERT INTO Prefs (Key, Value) VALUES ('%1', NULL)").arg(QLatin1String(key))));
    Window_Main& w = open();
    EXPECT_TRUE(w.settingsInForce().rubberViews);
    EXPECT_TRUE(w.settingsInForce().showItems);
    EXPECT_TRUE(w.settingsInForce().printCharts);
    EXPECT_TRUE(control<TapeList>(&w, "Listbox_Tape")->isVisible());
    EXPECT_EQ(w.centralWidget()->width(), 549);
    EXPECT_EQ(w.settingsInForce().taxRate, 0);
}

// "+" as the decimal symbol and "e+" as the currency symbol both match characters inside
// "1.5e+200", and the thousands symbol is far too long. The window must take the locale's decimal
// point, keep a one-character thousands symbol and drop "e+", so the stored memory still reads as
// a number.
TEST_F(MainWindowPrefs, SymbolsThatWouldBreakNumbersTakeTheLocales)
{
    const QLocale locale;
    setPref("DecimalSymbol", "+");
    // SetPrefs is called directly so the stored value is a 1,000,000-character run of '#'.
    App::instance().SetPrefs(QStringLiteral("ThousandSymbol"), QString(1'000'000, QLatin1Char('#')));
    setPref("CurrencySymbol", "e+");
    setPref("Mem1", "1.5e+200");
    Window_Main& w = open();
    const SymbolRule::Symbols symbols = w.settingsInForce().symbols;
    EXPECT_EQ(symbols.decimal, locale.decimalPoint());
    EXPECT_EQ(symbols.thousands.size(), 1);
    EXPECT_NE(symbols.currency, QStringLiteral("e+"));
    EXPECT_EQ(control(&w, "ZQ_CalcButton_Dot")->Text(), locale.decimalPoint());

    // The memory recalled reads back as itself, and M+ adds all of it.
    click(control(&w, "ZQ_CalcButton_MRecall"), 500);
    // After MR the value must equal 1.5e200 exactly; the display's text is printed if it does not.
    EXPECT_EQ(Globals::bgVAL(QString(), 10), BigNumber::fromString(QStringLiteral("1.5e200"), 10))
        << control(&w, "LCD_Main")->Text().toStdString();
    click(control(&w, "ZQ_CalcButton_MPlus"), 500);
    click(control(&w, "ZQ_CalcButton_MRecall"), 500);
    // M+ adds the recalled 1.5e200 to the memory of 1.5e200, so the next recall gives 3e200.
    EXPECT_EQ(Globals::bgVAL(QString(), 10), BigNumber::fromString(QStringLiteral("3e200"), 10));
}

// A second connection takes a write lock on the same file with BEGIN IMMEDIATE, so the window's
// start-up write to Prefs fails. The window must still open, the database must wait for the lock
// exactly once, and exactly one message box must name the locked table.
TEST_F(MainWindowPrefs, AFileHeldByAnotherProgramCostsTheStartOneWaitAndOneNotice)
{
    setPref("CheckForUpdates", "False");
    App& app = App::instance();
    // A limit of the test's own: what counts is how often the start waits.
    app.DB.setBusyTimeout(50);
    Database other;
    ASSERT_TRUE(other.open(app.DB.path(), false));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const int waitsBefore = app.DB.busyWaits();
    Window_Main& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(app.DB.busyWaits() - waitsBefore, 1);
    ASSERT_EQ(dialogs->messageBoxes.size(), 1) << dialogs->messageBoxes.join('|').toStdString();
    EXPECT_TRUE(dialogs->messageBoxes[0].startsWith(
        QStringLiteral("Abacor could not write to Prefs table. Error: database is locked\n\n"
                       "Another program is using the settings file ")))
        << dialogs->messageBoxes[0].toStdString();
    // Releases the lock so later tests find the file free.
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
}

// A file written by one real session is cut to half its size. Opening the application again must
// move the damaged file aside, name both paths in one message and start on new settings.
TEST_F(MainWindowPrefs, ATruncatedPreferenceFileIsMovedAsideAndTheWindowOpens)
{
    // A real file: the one the program leaves after a session.
    setPref("ShowTape", "False");
    open();
    closeMain();
    App& app = App::instance();
    const QString path = app.DB.path();
    app.DB.close();
    QByteArray bytes;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    ASSERT_GT(bytes.size(), 8192);
    const QByteArray truncated = bytes.left(bytes.size() / 2);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(truncated);
    }

    dialogs->messageBoxes.clear();
    ASSERT_TRUE(app.Event_Open({QStringLiteral("abacor")}));
    ASSERT_EQ(dialogs->messageBoxes.size(), 1);
    const QString moved = path + QStringLiteral(".damaged-20260115-103000");
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(path));
    EXPECT_TRUE(dialogs->messageBoxes[0].contains(moved)) << dialogs->messageBoxes[0].toStdString();
    setPref("CheckForUpdates", "False");
    Window_Main& w = open();
    EXPECT_TRUE(w.isVisible());
    // The tape is visible although ShowTape was stored as False, which shows the settings came
    // from a new file.
    EXPECT_TRUE(control<TapeList>(&w, "Listbox_Tape")->isVisible()) << "new settings";
    EXPECT_EQ(dialogs->messageBoxes.size(), 1);
    // No dialog other than the one message box was shown while recovering.
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    QFile movedFile(moved);
    ASSERT_TRUE(movedFile.open(QIODevice::ReadOnly));
    // The moved-aside file still holds exactly the truncated bytes.
    EXPECT_EQ(movedFile.readAll(), truncated);
}

}   // namespace
