// The date field on a plain window: format and text, the date's one way in,
// keys, typed digits, shortcuts and the mouse.

#include "DatePickerFixture.h"

#include "platform/Clock.h"

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using DateField = DatePickerFixture;

TEST_F(DateField, WithoutAFormatItShowsTheShortFormOnceShown)
{
    // Before it is shown, the field reports the quoted format and has no text. Showing it applies
    // the format, which parse replaces with m/d/yy, and the text is taken from the manual clock's
    // date.
    EXPECT_EQ(field->Format(), QStringLiteral("\"mm/dd/yyyy\""));
    EXPECT_TRUE(field->Text().isEmpty());
    showHost();
    EXPECT_EQ(field->Format(), QStringLiteral("m/d/yy"));
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
    field->setFormat(QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(field->Format(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(field->Text(), QStringLiteral("September 30, 2021"));
}

TEST_F(DateField, AnOwnerThatRefusesEveryChangeKeepsTheTextEmpty)
{
    int asked = 0;
    field->DateChange = [&](Date&) {
        ++asked;
        return true;
    };
    showHost();
    EXPECT_EQ(asked, 1);   // the format applied at opening
    field->setFormat(QStringLiteral("mm/dd/yyyy"));
    field->setDateValue(Date(2020, 1, 1));
    type(QStringLiteral("5\x1E"));
    // The format set, the date assigned, the digit 5 and the up arrow ask once each, which brings
    // the count to 5; every answer refuses, so no text ever appears.
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(field->Text().isEmpty());
}

TEST_F(DateField, TheOwnerMayChangeTheDateOnItsWayIn)
{
    showHost();
    // A false return accepts the date, and the handler's change to it, the day set to 1, is what
    // the text shows.
    field->DateChange = [](Date& d) {
        d.setDay(1);
        return false;
    };
    field->setDateValue(Date(2021, 7, 19));
    EXPECT_EQ(field->Text(), QStringLiteral("7/1/21"));
}

TEST_F(DateField, TheDateIsFixedAtItsFirstReadAndReadAsACopy)
{
    // The first read fixes the date from the clock, so a minute later it is unchanged; the Date
    // returned is a copy, so changing it leaves the text alone.
    Date first = field->DateValue();
    clock->advanceMs(60'000);
    EXPECT_EQ(field->DateValue(), first);
    showHost();
    first.setYear(1999);
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
}

TEST_F(DateField, DigitsTypedWithinThePauseBuildOneNumber)
{
    showHost();
    type(QStringLiteral("12"));
    EXPECT_EQ(field->Text(), QStringLiteral("12/30/21"));
    clock->advanceMs(1999);
    type(QStringLiteral("1"));   // 121 is no month: the buffer starts again at 1
    EXPECT_EQ(field->Text(), QStringLiteral("1/30/21"));
    // 1 then 3 would make 13, which is no month, so the number starts again at 3.
    type(QStringLiteral("3"));
    EXPECT_EQ(field->Text(), QStringLiteral("3/30/21"));
    clock->advanceMs(2000);
    type(QStringLiteral("1"));   // after the pause a new number
    EXPECT_EQ(field->Text(), QStringLiteral("1/30/21"));
}

TEST_F(DateField, TheYearFieldTakesTwoOrFourDigits)
{
    field->setFormat(QStringLiteral("m/d/yyyy"));
    showHost();
    // Selecting field 2 sends the digits to the year: 2009, then 2099, which holds while three
    // digits are in, then 9999, and a fifth digit begins a new number typed over it, giving 9901.
    field->setSelectedField(2);
    QStringList seen;
    for (const char* digit : {"9", "9", "9", "9", "1"}) {
        type(QString::fromLatin1(digit));
        seen << field->Text();
    }
    EXPECT_EQ(seen, QStringList({"9/30/2009", "9/30/2099", "9/30/2099", "9/30/9999", "9/30/9901"}));
}

TEST_F(DateField, LeavingTheFieldDropsTheDigitsBeingTyped)
{
    showHost();
    field->setDateValue(Date(2021, 9, 10));
    type(QStringLiteral("1"));
    // Moving the focus away and back ends the typing, so 2 starts a new month rather than joining
    // the 1.
    other->setFocus();
    field->setFocus();
    type(QStringLiteral("2"));
    EXPECT_EQ(field->Text(), QStringLiteral("2/10/21"));   // not 12
    // A date assigned while another control has the focus leaves it there.
    other->setFocus();
    field->setDateValue(Date(2022, 2, 2));
    EXPECT_TRUE(other->hasFocus());
}

// On 6/30/23, month 2 and day 29 show 2/28/23 while the day waits for the
// year: 24 typed next gives 2/29/24.  Whatever ends the typing first leaves
// 2/28/23, and the year then typed keeps the 28th.
TEST_F(DateField, ADayTheMonthLacksWaitsForTheYearUntilTheTypingEnds)
{
    showHost();
    // Each row runs the same sequence with a different act between the day and the year. The first
    // three leave the typing alive, so 24 still finds the waiting 29th; the others end it and
    // leave the 28th.
    const struct {
        const char* between;
        std::function<void()> act;
        const char* shown;
    } rows[] = {
        {"nothing", [] {}, "2/29/24"},
        {"less than the pause", [&] { clock->advanceMs(DateEntry::kDigitPauseMs - 1); }, "2/29/24"},
        {"a click back on the month", [&] { field->setSelectedField(0); }, "2/29/24"},
        {"the pause", [&] { clock->advanceMs(DateEntry::kDigitPauseMs); }, "2/28/24"},
        {"the focus leaving",
         [&] {
             other->setFocus();
             field->setFocus();
         },
         "2/28/24"},
        {"Return, the calendar refused",
         [&] {
             // A true return refuses the calendar, so Return ends the typing while the focus stays
             // on the field, as is checked right after.
             field->CalendarOpen = [] { return true; };
             key(Qt::Key_Return);
         },
         "2/28/24"},
        {"the day's arrows", [&] { type(QStringLiteral("\x1E\x1F")); }, "2/28/24"},
        {"the owner", [&] { field->endTyping(); }, "2/28/24"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.between);
        // Each pass starts again from 6/30/23 with the month selected.
        field->setDateValue(Date(2023, 6, 30));
        field->setSelectedField(0);
        type(QStringLiteral("2\x1D"
                            "29"));
        EXPECT_EQ(field->Text(), QStringLiteral("2/28/23"));
        r.act();
        EXPECT_TRUE(field->hasFocus());
        field->setSelectedField(2);
        type(QStringLiteral("24"));
        EXPECT_EQ(field->Text(), QString::fromLatin1(r.shown));
    }
}

TEST_F(DateField, ArrowsMoveBetweenFieldsAndStepTheSelectedOne)
{
    showHost();
    field->setDateValue(Date(2021, 1, 31));
    type(QStringLiteral("\x1D\x1E"));   // right, up: the day after 31 January
    EXPECT_EQ(field->Text(), QStringLiteral("2/1/21"));
    // Down on month 2 of 2/1/21 gives 1/1/21.
    type(QStringLiteral("\x1C\x1C\x1C\x1F"));   // back to the month, which stays the first field
    EXPECT_EQ(field->SelectedField(), 0);
    EXPECT_EQ(field->Text(), QStringLiteral("1/1/21"));
    // With shortcuts off, both . and / move to the next field; the moves stop at the year, which
    // the up arrow then steps from 21 to 22.
    type(QStringLiteral("./..\x1E"));   // three fields on stays on the year
    EXPECT_EQ(field->SelectedField(), 2);
    EXPECT_EQ(field->Text(), QStringLiteral("1/1/22"));
}

TEST_F(DateField, ShortcutsWorkOnlyWhenSwitchedOn)
{
    showHost();
    field->setDateValue(Date(2021, 3, 3));
    // With shortcuts off, t, + and w leave the date at 3/3/21, while - moves the selection from
    // the month to the day.
    type(QStringLiteral("t+w"));
    EXPECT_EQ(field->Text(), QStringLiteral("3/3/21"));
    type(QStringLiteral("-"));   // without shortcuts: the next field
    EXPECT_EQ(field->SelectedField(), 1);
    field->setShortCuts(true);
    // [ goes back one week to 2/24/21, - back one day to 2/23, R (in capitals, as T) to the last
    // day of the year, and T to the clock's date.
    type(QStringLiteral("["));
    EXPECT_EQ(field->Text(), QStringLiteral("2/24/21"));
    type(QStringLiteral("-"));
    EXPECT_EQ(field->Text(), QStringLiteral("2/23/21"));
    type(QStringLiteral("R"));
    EXPECT_EQ(field->Text(), QStringLiteral("12/31/21"));
    type(QStringLiteral("T"));
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
}

TEST_F(DateField, TabMovesTheFocusOnAndOtherKeysChangeNothing)
{
    showHost();
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    QTest::keyClick(field.data(), Qt::Key_C, Qt::ControlModifier);   // not the Enter code
    EXPECT_EQ(field->Text(), QStringLiteral("9/30/21"));
    EXPECT_EQ(field->Calendar(), nullptr);
    // Tab is passed on, so the focus moves to the other line edit.
    key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DateField, AnOwnerThatTakesAKeyLeavesItAlone)
{
    showHost();
    QStringList keys;
    // KeyDown receives each key as the field's string, with the up arrow as 0x1E. Returning true
    // for 5 keeps the field from typing it, while the arrow, answered false, is still handled and
    // changes the date.
    field->KeyDown = [&](const QString& k) {
        keys << k;
        return k == QLatin1String("5");
    };
    type(QStringLiteral("5\x1E"));
    EXPECT_EQ(keys, QStringList({"5", "\x1E"}));
    EXPECT_EQ(field->Text(), QStringLiteral("10/31/21"));
}

TEST_F(DateField, TheSelectedFieldIsHighlightedOnceTheEventIsDone)
{
    showHost();
    field->setSelectedField(1);
    field->setSelectedField(2);
    // SelLen takes the year's width, 2, at once, but the line edit's selection follows only after
    // settle runs the event loop.
    EXPECT_EQ(field->SelLen(), 2);
    settle();
    EXPECT_EQ(field->lineEdit()->selectedText(), QStringLiteral("21"));
    // Indexes out of range clamp to the first and the last field.
    field->setSelectedField(-1);
    EXPECT_EQ(field->SelectedField(), 0);
    field->setSelectedField(99);
    EXPECT_EQ(field->SelectedField(), 2);
    // A month name that changes length moves the selection with the text.
    field->setFormat(QStringLiteral("mmmm d yyyy"));
    field->setSelectedField(1);
    field->setDateValue(Date(2021, 5, 3));
    settle();
    EXPECT_EQ(field->lineEdit()->selectedText(), QStringLiteral("3"));
    // In "May 3 2021" the day begins at 4, after "May" and a space, so the selection follows the
    // shorter month name.
    EXPECT_EQ(field->lineEdit()->selectionStart(), 4);
}

TEST_F(DateField, AClickSelectsTheFieldUnderIt)
{
    showHost();
    QLineEdit* edit = field->lineEdit();
    const int y = edit->height() / 2;
    // A point of the field whose click leaves the caret at `caret`.
    auto pointAt = [&](int caret) {
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, y)) == caret)
                return edit->mapTo(field.data(), QPoint(x, y));
        return QPoint();
    };
    // In 9/30/21, caret 3 lies inside the day and caret 5 just past the second slash, in the year.
    clickField(pointAt(3));
    EXPECT_EQ(field->SelectedField(), 1);
    clickField(pointAt(5));
    EXPECT_EQ(field->SelectedField(), 2);
    // A true return from MouseUp takes the click, so the year stays selected and no calendar
    // opens.
    field->MouseUp = [](int, int) { return true; };
    clickField(pointAt(0));
    EXPECT_EQ(field->SelectedField(), 2);
    EXPECT_EQ(field->Calendar(), nullptr);
}
