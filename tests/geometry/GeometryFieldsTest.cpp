// The number fields of the geometry windows as the user types into them,
// with different symbols.

#include "GeometryWindowTestSupport.h"

#include "controls/Window_Acknowledge.h"

#include <QLabel>

// Text typed into the width field, and the text the field shows once it is left.
struct Typed {
    const char* typed;
    const char* shown;
};

class GeometryFieldTextTest : public GeometryWindowTest, public ::testing::WithParamInterface<Typed> {};

// By the test's name, type() here also leaves the field, so the check sees the reformatted text.
// The rows show grouping added, rounding to four decimals (1.23456 to 1.2346) and the leading zero
// dropped (0.5 to .5). Zero and text without digits show empty, and other characters are dropped
// (12abc to 12).
TEST_P(GeometryFieldTextTest, LeavingAFieldShowsItsNumber)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Width"), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(field(w, "TextField_Width")->text(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryFieldTextTest,
                         ::testing::Values(Typed{"1234.5", "1,234.5"}, Typed{"1234", "1,234"},
                                           Typed{"1.23456", "1.2346"}, Typed{"0.5", ".5"}, Typed{"007", "7"},
                                           Typed{"0", ""}, Typed{"abc", ""}, Typed{"", ""}, Typed{"12abc", "12"},
                                           Typed{"$12", "12"}, Typed{"1 234", "1,234"}, Typed{"-2.5", "-2.5"}));

// The symbols are a decimal comma with full-stop grouping. Calculating twice must not misread
// "1.234,5" as another number, and the store keeps it with a full-stop decimal.
TEST_F(GeometryWindowTest, WithFullStopGroupingCalculateKeepsTheNumberItShows)
{
    setSymbols(",", ".");
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Length"), "1234,5");
    EXPECT_EQ(field(w, "TextField_Length")->text(), "1.234,5");
    // A width of 1 makes the result equal the length: 1234.5 * 1 shows as 1.234,5.
    type(field(w, "TextField_Width"), "1");
    // The second run reads the field text that the first run left formatted.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        click(button(w, "PushButton_Calculate"));
        EXPECT_EQ(field(w, "TextField_Length")->text(), "1.234,5");
        EXPECT_EQ(result(w), "1.234,5");
        EXPECT_EQ(newTapeRows().at(1), "<RC0><B>Length: </B>1.234,5 in");
        EXPECT_EQ(pref("AreaLength"), "1234.5");
    }
    // Two area blocks of five lines each, as tapeBlock builds them, make 10 rows.
    EXPECT_EQ(newTapeRows().size(), 10);
}

// While the field is still being typed in, a typed full stop becomes the decimal symbol unless the
// full stop is itself the grouping mark. Leaving with Tab then adds grouping: with a comma and a
// space, 1234.5 becomes 1 234,5.
TEST_F(GeometryWindowTest, TypedPointsFollowTheSymbols)
{
    struct Case {
        const char *decimal, *grouping, *typed, *whileTyping, *shown;
    };
    const Case cases[] = {
        {",", " ", "2.5", "2,5", "2,5"},
        {",", " ", "1234.5", "1234,5", "1 234,5"},
        {",", ".", "1.234", "1.234", "1.234"},   // a grouping mark stays one
        {",", ".", "1.234,5", "1.234,5", "1.234,5"},
        {".", ",", "1,234.5", "1,234.5", "1,234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setSymbols(c.decimal, c.grouping);
        Window_Area* w = openArea();
        ASSERT_NE(w, nullptr);
        // false keeps the field focused so the text can be read before it is reformatted.
        type(field(w, "TextField_Length"), QString::fromUtf8(c.typed), false);
        EXPECT_EQ(field(w, "TextField_Length")->text(), QString::fromUtf8(c.whileTyping));
        QTest::keyClick(field(w, "TextField_Length"), Qt::Key_Tab);
        EXPECT_EQ(field(w, "TextField_Length")->text(), QString::fromUtf8(c.shown));
        // The window is closed and its deferred delete flushed, so the next case opens a fresh
        // window with the new symbols.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Inserting 5 between 1 and 2 leaves the caret at 3, the end of the text, not at 2 just after the
// insertion.
TEST_F(GeometryWindowTest, TypingInTheMiddleLeavesTheCaretAtTheEnd)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Length"), "12", false);
    QTest::keyClick(field(w, "TextField_Length"), Qt::Key_Left);
    QTest::keyClicks(field(w, "TextField_Length"), "5");
    EXPECT_EQ(field(w, "TextField_Length")->text(), "152");
    EXPECT_EQ(field(w, "TextField_Length")->cursorPosition(), 3);
}

// The store holds 1234.5 whatever the symbols, and each opening writes it in the symbols in force.
// The kept result is 1234.5 * 2 = 2469, which shows as 2.469 with full-stop grouping.
TEST_F(GeometryWindowTest, StoredInputsAreInPlainNumbersAndOpenInTheSymbolsInForce)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    calculate(w, {{"1234.5"}, {"2"}});
    EXPECT_EQ(pref("AreaLength"), "1234.5");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    setSymbols(",", ".");
    w = openArea();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(field(w, "TextField_Length")->text(), "1.234,5");
    EXPECT_EQ(result(w), "2.469");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    setSymbols(",", " ");
    w = openArea();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(field(w, "TextField_Length")->text(), "1 234,5");
    // 2,5 typed with a decimal comma is stored as 2.5.
    type(field(w, "TextField_Width"), "2,5");
    click(button(w, "PushButton_Calculate"));
    EXPECT_EQ(pref("AreaWidth"), "2.5");
}

// The next notice's title and text, "title|text", into `seen`.
static void recordNotice(ScriptedDialogService* dialogs, QStringList& seen)
{
    // The handler holds seen by reference, so the list must outlive the notice. Accepting the
    // notice lets the test go on. A dialog that is not a Window_Acknowledge is recorded as "?" and
    // not accepted.
    dialogs->dialogHandlers.push_back([&seen](QDialog& dialog) {
        auto* notice = qobject_cast<Window_Acknowledge*>(&dialog);
        seen << (notice ? notice->windowTitle() + '|' + notice->Label_Message->text() : QStringLiteral("?"));
        if (notice)
            notice->accept();
    });
}

// 10^200 * 10^200 = 10^400 is beyond a double. The result is cleared, both fields keep their text
// and no tape rows are added.
TEST_F(GeometryWindowTest, AnOverflowingResultGetsANoticeAndKeepsTheInputsAsTyped)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    calculate(w, {{"2"}, {"3"}});
    ASSERT_EQ(result(w), "6");
    const int rows = newTapeRows().size();

    // The width is still as typed when Return presses Calculate.
    const QString huge = '1' + QString(200, '0');
    // The length is left, so it may be reformatted; its text is read back below rather than
    // assumed.
    type(field(w, "TextField_Length"), huge);
    // false keeps the width focused and unformatted, so Return reaches Calculate with it as typed.
    type(field(w, "TextField_Width"), huge, false);
    const QString length = field(w, "TextField_Length")->text();
    const QString width = field(w, "TextField_Width")->text();
    EXPECT_EQ(width, huge);
    QStringList notices;
    recordNotice(dialogs, notices);
    QTest::keyClick(field(w, "TextField_Width"), Qt::Key_Return);
    EXPECT_EQ(notices, QStringList{"Number Too Large|The area is too large a number to show.  Please choose a "
                                   "larger unit or enter smaller numbers."});
    EXPECT_EQ(result(w), "");
    EXPECT_EQ(field(w, "TextField_Length")->text(), length);
    EXPECT_EQ(field(w, "TextField_Width")->text(), width);
    EXPECT_EQ(newTapeRows().size(), rows);
}

// 10^100 miles each way is 10^300 cubic miles, which a double holds, though
// the same volume in cubic inches does not: the result is shown and taped.
TEST_F(GeometryWindowTest, AResultThatFitsIsShownThoughItsInchesWouldNot)
{
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    const QString googol = '1' + QString(100, '0');
    QStringList notices;
    recordNotice(dialogs, notices);
    calculate(w, {{googol, "Miles"}, {googol, "Miles"}, {googol, "Miles"}}, "Cu.Miles");
    EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
    // The first handler was never used because no notice came. Clearing it leaves only the handler
    // pushed next.
    dialogs->dialogHandlers.clear();
    const QString shown = result(w);
    // The shown result has grouping. Without the commas it is a 1 followed by 300 zeros.
    EXPECT_EQ(QString(shown).remove(','), '1' + QString(300, '0'));
    const QStringList rows = newTapeRows();
    ASSERT_GE(rows.size(), 2);
    // The block ends with a blank line, so the second-to-last row is the result line.
    EXPECT_EQ(rows.at(rows.size() - 2), "<RC0><B>Result: </B>" + shown + " cu.mi");

    // In cubic yards the result itself is beyond a double.
    recordNotice(dialogs, notices);
    // In cubic yards, 10^300 cubic miles times 1760^3 (about 5.45e9) is about 5.45e309, beyond the
    // largest double.
    choose(resultMenu(w), "Cu.Yards");
    click(button(w, "PushButton_Calculate"));
    EXPECT_EQ(notices, QStringList{"Number Too Large|The volume is too large a number to show.  Please choose a "
                                   "larger unit or enter smaller numbers."});
    EXPECT_EQ(result(w), "");
}

// A length of 400 digits is more than a double holds: leaving the field
// keeps it as typed, Calculate refuses it with a notice, writes no tape and
// leaves the focus on it; the store keeps it whole for the next opening.
TEST_F(GeometryWindowTest, AnInputTooLargeForADoubleIsKeptAndRefusedWithANotice)
{
    // A 9 followed by 399 zeros.
    const QString huge = QStringLiteral("9") + QString(399, '0');
    for (bool volume : {false, true}) {
        SCOPED_TRACE(volume);
        GeometryWindow* w = volume ? static_cast<GeometryWindow*>(openVolume()) : openArea();
        ASSERT_NE(w, nullptr);
        // The last input field: Width for the area window, Depth for the volume window.
        QLineEdit* field = inputFields(w).last();
        // Every input is set to 2 and calculated first, so that the refusal below visibly clears a
        // shown result.
        for (QLineEdit* f : inputFields(w))
            type(f, "2");
        click(button(w, "PushButton_Calculate"));
        ASSERT_FALSE(result(w).isEmpty());
        const int rows = newTapeRows().size();

        type(field, huge);
        EXPECT_EQ(field->text(), huge);
        QStringList notices;
        recordNotice(dialogs, notices);
        click(button(w, "PushButton_Calculate"));
        const QString name = volume ? "Depth" : "Width";
        EXPECT_EQ(notices, QStringList{"Number Too Large|The " + name +
                                       " is too large a number to calculate with.  Please enter a smaller number."});
        EXPECT_EQ(field->text(), huge);
        EXPECT_EQ(result(w), "");
        EXPECT_EQ(newTapeRows().size(), rows);
        // Focus and a full selection are left on the refused field.
        EXPECT_EQ(w->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), huge);
        // The store keeps all 400 digits rather than a rounded double.
        EXPECT_EQ(pref(volume ? "VolumeDepth" : "AreaWidth"), huge);
        screenshot(w, volume ? "volume_too_large" : "area_too_large");

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // On reopening, the field shows the text whole, no result is shown and no tape rows are
        // written.
        w = volume ? static_cast<GeometryWindow*>(openVolume()) : openArea();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(inputFields(w).last()->text(), huge);
        EXPECT_EQ(result(w), "");
        EXPECT_EQ(newTapeRows().size(), rows);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
