// The adding machine on the real main window: keys clicked with the mouse
// or typed on the keyboard, the clock set by hand.

#include "KeyScript.h"
#include "WindowTestKit.h"
#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "TestPrinting.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/Window_Acknowledge.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "platform/KeyboardState.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <string>

using WindowTestKit::control;

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
const QString kTimes = QStringLiteral(u"\u00D7");
const QString kDivide = QStringLiteral(u"\u00F7");
const QString kSeparator = QStringLiteral("<RC0>------------------------------");

class OperatorKeysTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = &Window_Main::instance();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        AbacorApplication::setReporter(nullptr);
    }

    static void closeMain() { MainWindowTestEnv::closeMainWindow(); }

    ZQ_CalcButton* key(const QString& token) const { return KeyScript::key(*w, token); }

    void click(const QString& token)
    {
        ZQ_CalcButton* k = key(token);
        ASSERT_NE(k, nullptr) << token.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
    }

    // Clicks a script of blank-separated keys, one second apart; a token
    // that is no key name is typed digit by digit.
    void keys(const QString& script)
    {
        for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            clock->advanceMs(1000);
            if (key(token)) {
                click(token);
            } else {
                for (QChar c : token)
                    click(QString(c));
            }
        }
    }

    // The tape after its first, empty row.
    QStringList rows() const { return control<TapeList>(w, "Listbox_Tape")->rows().mid(1); }
    QString display() const { return control(w, "LCD_Main")->Text(); }
    QString history() const { return control(w, "LCD_History")->Text(); }
    // Control held, as the main timer notes it on its next tick.
    void holdControl()
    {
        WindowTest::keys->held = Qt::ControlModifier;
        QApplication::setActiveWindow(w);
        WindowTestKit::tick(w, "Timer_Main");
    }

    Window_Main* w = nullptr;
};

TEST_F(OperatorKeysTest, StartsCleared)
{
    EXPECT_EQ(control<TapeList>(w, "Listbox_Tape")->rows(), QStringList{QString()});
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 0");
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 0");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 0");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "");
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(history(), "");
    EXPECT_FALSE(control(w, "ZQ_CalcButton_AC")->Second());
}

TEST_F(OperatorKeysTest, AddThenTotal)
{
    keys("5 + 3 +");
    EXPECT_EQ(history(), "5 + 3 + ");
    EXPECT_EQ(display(), "8");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 2");
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 4.0000");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "Opr");
    EXPECT_EQ(rows(), QStringList({"<RC0>5  ", "<RC0>3 +"}));

    keys("=");
    EXPECT_EQ(rows().mid(2), QStringList({kSeparator, "<RC0>[2 Items]" + blanks(18) + "8 =", ""}));
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 8");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "EQ");
    EXPECT_EQ(history(), "5 + 3 = ");

    WindowTestKit::screenshot(w, QStringLiteral("operators_total"));
}

TEST_F(OperatorKeysTest, Sequences)
{
    struct Row {
        const char* script;
        QString display;
        QString items;
        QString avg;
        QStringList lastRows;   // the last rows of the tape
    };
    // clang-format off
    const std::vector<Row> table = {
        {"10 - 4 -", "6", "Items: 2", "Avg: 3.0000", {"<RC0>10  ", "<RC1>4 -"}},
        {"2 + 3 * 4 =", "20", "Items: 3", "Avg: 6.6667",
         {"<RC0>4 " + kTimes, kSeparator, "<RC0>[3 Items]" + blanks(17) + "20 =", ""}},
        {"12 / 4 /", "3", "Items: 2", "Avg: 1.5000", {"<RC0>4 " + kDivide}},
        {"12 / 0 /", "Divide by zero error", "Items: 1", "Avg: 12.0000",
         {"<RC0>12  ", "<RC0>0 " + kDivide, kSeparator, "<RC0>Divide by zero error =", ""}},
        {"0.1 + 0.2 =", "0.3", "Items: 2", "Avg: 0.1500", {}},
        {"1 / 3 * 3 =", "1", "Items: 3", "Avg: 0.3333", {}},
        {"12345678901234567890 * 98765432109876543210 =",
         "1,219,326,311,370,217,952,237,463,801,111,263,526,900", "Items: 2", "*", {}},
        {"5 + 3 AC 2 =", "7", "Items: 2", "Avg: 3.5000", {}},
        {"7 +/- + 2 +", "-5", "Items: 2", "Avg: -2.5000", {"<RC1>-7  ", "<RC0>2 +"}},
        {"123 DEL + 1 +", "13", "Items: 2", "*", {"<RC0>12  ", "<RC0>1 +"}},
    };
    // clang-format on
    for (const Row& r : table) {
        SCOPED_TRACE(r.script);
        keys("AC AC " + QString::fromLatin1(r.script));
        EXPECT_EQ(display(), r.display);
        EXPECT_EQ(control(w, "Status_Items")->Text(), r.items);
        if (r.avg != "*") {
            EXPECT_EQ(control(w, "Status_Avg")->Text(), r.avg);
        }
        const QStringList all = rows();
        for (qsizetype i = 0; i < r.lastRows.size(); ++i)
            EXPECT_EQ(all.value(all.size() - r.lastRows.size() + i), r.lastRows.at(i));
    }
}

// The worked examples of the help pages give what the pages say: an operator
// key waits for the number typed after it, and one still waiting at = with
// nothing typed is dropped.
TEST_F(OperatorKeysTest, HelpExamplesGiveWhatTheHelpSays)
{
    struct Row {
        const char* script;
        QString total;
    };
    const std::vector<Row> table = {
        {"12.50 + 7.25 + 3 =", "22.75"},
        {"100 + 30 - 20 =", "110"},
        {"100 + 30 - 20 + =", "110"},
        {"50 - =", "50"},
        {"6 * 3 =", "18"},
        {"2 + 3 * 4 =", "20"},
        {"80 + 15 % + =", "92"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.script);
        keys("AC AC " + QString::fromLatin1(r.script));
        EXPECT_EQ(display(), r.total);
        EXPECT_TRUE(rows().value(rows().size() - 2).endsWith(" " + r.total + " =")) << rows().join('|').toStdString();
    }
}

TEST_F(OperatorKeysTest, FullClearWritesBlueRow)
{
    keys("5 + 3 = 4 AC");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "CE");
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(history(), "");   // the digit after the total opened a new calculation
    keys("AC");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "AC");
    EXPECT_EQ(rows().last(), "<RC2>Clear");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 0");
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 0");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 0");
    keys("2 + =");   // the running total starts again from 0
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 2");
}

// The guard drops a second press of the same operator key within 150 ms
// only when nothing was pressed in between (a bounce or a double click).
// Control held makes every accepted press count the last entry again.
TEST_F(OperatorKeysTest, KeyGuardDropsOnlyARepeatWithNothingBetween)
{
    keys("3 *");
    holdControl();
    clock->advanceMs(200);
    click("*");   // accepted: 3 x 3
    clock->advanceMs(60);
    click("*");   // a bounce: dropped
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 2");
    EXPECT_EQ(display(), "9");
    clock->advanceMs(200);
    click("*");   // 260 ms after the last accepted press
    EXPECT_EQ(display(), "27");
    clock->advanceMs(60);
    click("-");   // another key in between ...
    clock->advanceMs(60);
    click("*");   // ... so this one counts
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 5");
}

// A digit typed between two presses of the same key makes the second count.
TEST_F(OperatorKeysTest, FastTypingKeepsEveryOperatorPress)
{
    for (char c : std::string("5-5-5-")) {
        clock->advanceMs(60);
        QTest::keyClick(control<QLineEdit>(w, "TextField_KeyboardInput"), c);
    }
    EXPECT_EQ(history(), "5 - 5 - 5 - ");
    EXPECT_EQ(display(), "-5");
    EXPECT_EQ(rows(), QStringList({"<RC0>5  ", "<RC1>5 -", "<RC1>5 -"}));

    keys("AC AC 5");
    click("+");
    click("3");
    clock->advanceMs(100);
    click("+");   // 100 ms later, but 3 was typed in between
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 2");
    EXPECT_EQ(display(), "8");
}

TEST_F(OperatorKeysTest, EqualsRightAfterPlusStillAddsTheEntry)
{
    keys("5");
    click("+");
    click("3");
    clock->advanceMs(50);
    click("=");   // presses plus in code 50 ms after the user did
    EXPECT_EQ(display(), "8");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 8");
    EXPECT_EQ(rows().value(1), "<RC0>3 +");
}

TEST_F(OperatorKeysTest, ReplayRightAfterUserPressIsNotDropped)
{
    keys("6");
    click("*");   // the plus key takes 6 in code, then multiply is pending
    click("2");
    click("+");   // replays multiply at once: 12
    EXPECT_EQ(display(), "12");
    EXPECT_EQ(history(), "6 " + kTimes + " 2 + ");
}

TEST_F(OperatorKeysTest, ControlHeldRepeatsTheLastEntry)
{
    keys("3 * 4 *");
    holdControl();
    keys("*");
    EXPECT_EQ(display(), "48");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 3");
    keys("2 *");   // a typed entry wins over the repeat
    EXPECT_EQ(display(), "96");
}

TEST_F(OperatorKeysTest, FunctionKeyResultCarriesItsNote)
{
    // F is the square key outside base 16.
    keys("10 + 4 F +");
    const QString squared = App::instance().aSquared;
    EXPECT_EQ(history(), "10 + 16 (4" + squared + ") + ");
    EXPECT_EQ(rows().last(), "<RC0>(4" + squared + ") 16 +");
    EXPECT_EQ(display(), "26");
}

TEST_F(OperatorKeysTest, KeyboardTypesOnTheSameKeys)
{
    QLineEdit* field = control<QLineEdit>(w, "TextField_KeyboardInput");
    QTest::keyClicks(field, "5+");
    clock->advanceMs(1000);
    QTest::keyClicks(field, "3");
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(display(), "8");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 8");
    EXPECT_EQ(rows().mid(0, 2), QStringList({"<RC0>5  ", "<RC0>3 +"}));
}

TEST_F(OperatorKeysTest, MessageInDisplayReadsAsZero)
{
    keys("8 / 0 /");
    ASSERT_EQ(display(), "Divide by zero error");
    WindowTestKit::screenshot(w, QStringLiteral("operators_divide_by_zero"));
    keys("+/- DEL");
    EXPECT_EQ(display(), "Divide by zero error");   // sign and delete leave the message
    keys("+");
    EXPECT_EQ(display(), "0");   // read as 0, not as its letters
    EXPECT_EQ(history(), "0 + ");

    keys("AC 8 / 0 / 4");
    EXPECT_EQ(display(), "4");   // a digit replaces the message
    keys("+");
    EXPECT_EQ(history(), "4 + ");   // and is read as a number again
}

TEST_F(OperatorKeysTest, HexTapeAndTotal)
{
    keys("Hex FF + 1 + =");
    EXPECT_EQ(rows(), QStringList({"<RC0>(&h) FF  ", "<RC0>(&h) 1 +", kSeparator,
                                   "<RC0>[2 Items]" + blanks(10) + "(Hex) 100 =", ""}));
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 80 (Hex)");
    EXPECT_EQ(control(w, "Status_RT")->Text(), "RT: 100 (Hex)");
    WindowTestKit::screenshot(w, QStringLiteral("operators_hex_total"));

    // The message's leading D is no hexadecimal digit to the next key.
    keys("8 / 0 / +");
    EXPECT_EQ(display(), "0");
    keys("5 +");   // nothing left of the message in the total
    EXPECT_EQ(display(), "5");
    keys("Dec");
}

TEST_F(OperatorKeysTest, CaptionsFollowTheSymbols)
{
    const App& app = App::instance();
    EXPECT_EQ(control(w, "ZQ_CalcButton_Divide")->Text(), app.aDivide);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Multiply")->Text(), app.aMultiply);
    EXPECT_EQ(control(w, "ZQ_CalcButton_PosNeg")->Text(), app.aPosNeg);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Dot")->Text(), MainWindowTestEnv::symbols().decimal);
    MainWindowTestEnv::setSymbols({",", ".", "$"});
    EXPECT_EQ(control(w, "ZQ_CalcButton_Dot")->Text(), ",");
}

TEST_F(OperatorKeysTest, NumberErrorIsReportedAndTheProgramGoesOn)
{
    QStringList reported;
    AbacorApplication::setReporter([&](const QString& message) { reported += message; });
    keys("2 +");
    w->display().setText("1e9000000000000000000");   // a pasted entry beyond the number's range
    w->display().setTyping(true);
    keys("+");
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 1");   // the entry was never taken
    keys("AC AC 5 + 3 +");                                       // and the calculator still works
    EXPECT_EQ(display(), "8");
}

// A number beyond the number type's range, pasted or computed, is caught
// where the key's handler runs: the notice titled "Error" tells the user,
// nothing of the failed press is written, and the calculator goes on.  No
// exception leaves a key, whether the key was clicked, typed or pressed in
// code.
TEST_F(OperatorKeysTest, ANumberBeyondTheRangeIsReportedAtTheKey)
{
    // The program's own reporter: the notice dialog, through the dialog service.
    AbacorApplication::setReporter(
        [](const QString& message) { Window_Acknowledge::Show(QStringLiteral("Error"), message); });
    auto& dialogs = ScriptedDialogService::installNew();
    QStringList notices;
    auto expectNotice = [&] {
        dialogs.dialogHandlers.push_back([&](QDialog& d) {
            notices += d.windowTitle() + ": " + static_cast<Window_Acknowledge&>(d).Label_Message->text();
        });
    };
    auto paste = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        clock->advanceMs(1000);
        QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_MenuPaste"), Qt::LeftButton);
    };

    // Beyond the range: the paste itself is refused.
    keys("7");
    expectNotice();
    paste(QStringLiteral("1e9000000000000000000"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("Error: A calculation failed: ")) << notices[0].toStdString();
    EXPECT_EQ(display(), "7");

    // Within the range, but the sum leaves it: M+ twice, then + and = twice.
    const QString half = QStringLiteral("3e1388255822130839282");
    paste(half);
    keys("M+");
    const QString memory = control<ZQ_CalcButton>(w, "Status_Mem")->Text();
    const QStringList rowsAfterMemory = rows();
    paste(half);
    expectNotice();
    keys("M+");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(control<ZQ_CalcButton>(w, "Status_Mem")->Text(), memory);
    EXPECT_EQ(rows(), rowsAfterMemory);

    paste(half);
    keys("+");
    paste(half);
    const QStringList rowsBeforeTotal = rows();
    const QString rt = control<ZQ_CalcButton>(w, "Status_RT")->Text();
    expectNotice();
    keys("=");   // presses the plus key in code, whose sum overflows: the total is not printed
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(rows(), rowsBeforeTotal);
    EXPECT_EQ(control<ZQ_CalcButton>(w, "Status_RT")->Text(), rt);
    EXPECT_EQ(control<ZQ_CalcButton>(w, "Status_Items")->Text(), "Items: 1");

    // The same press raised straight from code, outside Qt's event
    // dispatch: nothing is thrown at the caller.
    paste(half);
    expectNotice();
    EXPECT_NO_THROW(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Plus")->ProcessClick(ZQ_CalcButton::ClickOrigin::User));
    ASSERT_EQ(notices.size(), 4);
    EXPECT_EQ(dialogs.dialogsShown.filter("Error").size(), 4);
    w->grab().toImage().save(TestEnv::screenshotDir() + "/operators_beyond_range.png");

    // The calculator goes on.
    keys("AC AC 5 + 3 =");
    EXPECT_EQ(display(), "8");
    EXPECT_EQ(notices.size(), 4);
}

// Rows of the history line that carry ink: how tall its text is painted.
int inkRows(ZQ_CalcButton* label)
{
    const QImage picture = label->grab().toImage();
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 150) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// However long the calculation, the history line keeps its size and shows
// its end, which holds the entries just made.
TEST_F(OperatorKeysTest, ALongHistoryShowsItsEndAtItsSize)
{
    keys("5 +");
    const int shortRows = inkRows(control(w, "LCD_History"));
    ASSERT_GT(shortRows, 4);
    for (int i = 0; i < 300; ++i)
        keys("7 +");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 301");
    EXPECT_GE(inkRows(control(w, "LCD_History")), shortRows);
    WindowTestKit::screenshot(control(w, "LCD_History"), QStringLiteral("operators_long_history"));
}

// An operation the number type refuses (the product overflows) counts no
// item and writes nothing, however often it is tried again.
TEST_F(OperatorKeysTest, ARefusedOperationCountsNothing)
{
    QStringList reported;
    AbacorApplication::setReporter([&](const QString& message) { reported += message; });
    const QString huge = QStringLiteral("1e1000000000000000000");
    auto enter = [&] {
        w->display().setText(huge);
        w->display().setTyping(true);
    };
    enter();
    keys("*");
    ASSERT_EQ(control(w, "Status_Items")->Text(), "Items: 1");
    const QString historyBefore = history();
    const QStringList rowsBefore = rows();
    const QString avgBefore = control(w, "Status_Avg")->Text();
    for (int attempt = 0; attempt < 3; ++attempt) {
        enter();
        keys("*");
    }
    EXPECT_EQ(reported.size(), 3);
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 1");
    EXPECT_EQ(history(), historyBefore);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(control(w, "Status_Avg")->Text(), avgBefore);
    keys("=");   // the total is the one entry
    EXPECT_EQ(display(), "1e+1000000000000000000");
}

}   // namespace
