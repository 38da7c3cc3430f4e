/*
 * Drives the tape keys of a TapeWindow fixture as a user would: pressing buttons by object name,
 * answering the confirmation dialog, and typing into the keyboard field. Each test reads the
 * outcome back from the tape rows, the status labels, the last-command label, the display and the
 * system clipboard. Clear Tape must ask first and clear only after OK, Feed and Copy each add
 * rows, and Paste changes the display while adding no tape row.
 */
#include "TapeWindowFixture.h"

#include "app/Globals.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/AbacorApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using WindowTestKit::control;

namespace {

using TapeKeys = TapeWindow;

// A fresh window holds one blank row, and items, average and running total all read 0.
TEST_F(TapeKeys, StartsWithOneBlankRowAndClearedStatus)
{
    EXPECT_EQ(rows(), QStringList{QString()});
    EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 0"));
    EXPECT_EQ(control(w, "Status_Avg")->Text(), QStringLiteral("Avg: 0"));
    EXPECT_EQ(control(w, "Status_RT")->Text(), QStringLiteral("RT: 0"));
}

TEST_F(TapeKeys, ClearTapeAsksAndClearsOnlyAfterOk)
{
    // Cancel is tried first, then OK, on the same window; the key sequence starts with AC and MC
    // so both passes begin from the same memory and items.
    for (bool ok : {false, true}) {
        pressKeys(*w, "AC MC 3 M+ AC 5 + 4 +");   // memory 3, two items, running total 9
        // The last-command label and the typing flag are set by hand so the test can see whether a
        // clear resets them.
        control(w, "LCD_LastCommand")->setText(QStringLiteral("Opr"));
        w->display().setTyping(true);
        const QStringList before = rows();
        messages.clear();
        // Queues the answer for the dialog the CT press opens; messages records each dialog as its
        // title and text joined by a bar.
        answerNextDialog(ok);
        press(control(w, "ZQ_CalcButton_CT"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0],
                  QStringLiteral("Clear Tape|Clear tape history?  This also clears the current calculation!"));
        if (!ok) {
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), QStringLiteral("Opr"));
            EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 2"));
            // AC's Second state stays set after a cancel, and an accepted clear turns it off.
            EXPECT_TRUE(control(w, "ZQ_CalcButton_AC")->Second());
        } else {
            EXPECT_EQ(rows(), QStringList{QString()});
            EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), QStringLiteral("CT"));
            EXPECT_EQ(control(w, "Status_RT")->Text(), QStringLiteral("RT: 0"));
            EXPECT_EQ(control(w, "Status_Mem")->Text(), QStringLiteral("Mem: 3"));   // memory stays
            EXPECT_FALSE(control(w, "ZQ_CalcButton_AC")->Second());
            EXPECT_EQ(display(), QStringLiteral("0"));
            EXPECT_EQ(control(w, "Status_Items")->Text(), QStringLiteral("Items: 0"));
        }
    }
}

TEST_F(TapeKeys, FeedAddsOneBlankRowPerPress)
{
    for (int i = 0; i < 3; ++i)
        press(control(w, "ZQ_CalcButton_Feed"));
    // Three presses on a tape that starts with one blank row give four blank rows.
    EXPECT_EQ(rows(), QStringList(4, QString()));
}

// ---- Copy and paste ----

TEST_F(TapeKeys, CopyPutsTheDisplayOnTheClipboardAndTheTape)
{
    // The shown text, grouping commas included, is what gets copied.
    w->display().setText(QStringLiteral("1,234.50"));
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234.50"));
    // The copy row is tagged RC2 and quotes the copied text.
    EXPECT_EQ(rows().constLast(), QStringLiteral("<RC2>Copy (1,234.50)"));
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    EXPECT_EQ(rows().size(), 3);   // each copy writes its own row
}

TEST_F(TapeKeys, PasteReadsANumberInTheCurrentBase)
{
    choose(control(w, "ZQ_CalcButton_Floats"), QStringLiteral("Floating"));   // floating places
    // Each case pastes clip in base and expects shown: text with no number gives 0, a currency
    // sign and its space are skipped, grouping commas stay, and in base 16 the fraction is dropped
    // so 12.75 shows 12.
    const struct {
        int base;
        const char* clip;
        const char* shown;
    } cases[] = {
        {10, "hello", "0"}, {10, "-5", "-5"}, {10, "1,234.5", "1,234.5"}, {10, "$ 12.75", "12.75"}, {16, "12.75", "12"},
    };
    for (const auto& c : cases) {
        // The global base is set directly instead of pressing a base key.
        Globals::CurrentNumberSystem = c.base;
        // Typing is cleared before each paste; the paste itself must leave AC's Second state set.
        w->display().setTyping(false);
        const int before = int(rows().size());
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        press(control(w, "ZQ_CalcButton_MenuPaste"));
        EXPECT_EQ(display(), QString::fromUtf8(c.shown)) << c.clip;
        EXPECT_TRUE(control(w, "ZQ_CalcButton_AC")->Second());
        EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), QStringLiteral("Paste"));
        EXPECT_EQ(rows().size(), before);   // no tape row
    }
}

// A pasted text far too large for a number is reported through the application reporter and leaves
// the display as it was.
TEST_F(TapeKeys, APastedPageTooLargeForANumberIsQuotedShortInTheNotice)
{
    QStringList reported;
    // The reporter collects messages in a local list and is reset to null right after the press,
    // so nothing reported later writes into this list.
    AbacorApplication::setReporter([&](const QString& message) { reported += message; });
    // The page is 1e followed by ten million nines.
    const QString page = QStringLiteral("1e") + QString(10'000'000, QLatin1Char('9'));
    QGuiApplication::clipboard()->setText(page);
    w->display().setText(QStringLiteral("7"));
    press(control(w, "ZQ_CalcButton_MenuPaste"));
    AbacorApplication::setReporter(nullptr);
    ASSERT_EQ(reported.size(), 1);
    // The notice stays under 200 characters and quotes only the first 40 characters, 1e and 38
    // nines, followed by an ellipsis.
    EXPECT_LT(reported[0].size(), 200) << reported[0].left(200).toStdString();
    EXPECT_TRUE(
        reported[0].contains(QStringLiteral("\"1e999999") + QString(32, QLatin1Char('9')) + QStringLiteral("\u2026\"")))
        << reported[0].toStdString();
    EXPECT_EQ(display(), QStringLiteral("7"));
}

TEST_F(TapeKeys, PasteWithoutTextChangesNothing)
{
    // setMimeData gives the clipboard ownership of data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
    w->display().setText(QStringLiteral("7"));
    control(w, "LCD_LastCommand")->setText(QStringLiteral("Opr"));
    press(control(w, "ZQ_CalcButton_MenuPaste"));
    EXPECT_EQ(display(), QStringLiteral("7"));
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), QStringLiteral("Opr"));
    EXPECT_FALSE(control(w, "ZQ_CalcButton_AC")->Second());
}

}   // namespace

namespace {

// The keyboard reaches the same handlers as the mouse.
TEST_F(TapeKeys, KeyboardRouteReachesStopwatchCopyAndPaste)
{
    // Space in the keyboard field starts the stopwatch and a second Space stops it, the button
    // label following each time.
    QTest::keyClick(control<QLineEdit>(w, "TextField_KeyboardInput"), Qt::Key_Space);
    EXPECT_TRUE(control<ClockTicker>(w, "Timer_StopWatch")->isActive());
    EXPECT_EQ(control(w, "ZQ_CalcButton_SWStartStop")->Text(), QStringLiteral("Stop"));
    QTest::keyClick(control<QLineEdit>(w, "TextField_KeyboardInput"), Qt::Key_Space);
    EXPECT_FALSE(control<ClockTicker>(w, "Timer_StopWatch")->isActive());
    EXPECT_EQ(control(w, "ZQ_CalcButton_SWStartStop")->Text(), QStringLiteral("Start"));

    w->display().setText(QStringLiteral("42"));
    // Ctrl+C copies as the Copy button does, writing the same RC2 row.
    QTest::keyClick(control<QLineEdit>(w, "TextField_KeyboardInput"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    EXPECT_EQ(rows().constLast(), QStringLiteral("<RC2>Copy (42)"));

    QGuiApplication::clipboard()->setText(QStringLiteral("17"));
    // Ctrl+V pastes as the Paste button does.
    QTest::keyClick(control<QLineEdit>(w, "TextField_KeyboardInput"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), QStringLiteral("Paste"));
    EXPECT_EQ(display(), QStringLiteral("17"));
}

}   // namespace
