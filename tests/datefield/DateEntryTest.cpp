// The field's keyboard rules: typed digits, arrows, shortcuts, keys and the
// field under the caret.

#include "datefield/Common.h"
#include "datefield/DateEntry.h"

#include "DatePrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using DateEntry::Field;
using DateEntry::KeyAction;

namespace {

// Types the digits into one field as the control does (each digit applied
// at once, within the pause) and returns the date after each digit.
std::vector<Date> typeDigits(Date date, Field field, const char* digits)
{
    DateEntry::Typing typing;
    std::vector<Date> after;
    for (const char* c = digits; *c; ++c) {
        typing = DateEntry::typeDigit(typing, QChar(*c), field, date);
        if (const auto d = DateEntry::apply(typing))
            date = *d;
        after.push_back(date);
    }
    return after;
}

// Keys typed into fields in the order `order` ("mdy" for "m/d/yy", "dmy",
// "ymd") from the first one on: digits, ">" the next field, "<" the one
// before (both end the number typed), "|" the end of the typing (the
// pause, the focus leaving).
Date typeKeys(Date date, const char* order, const char* keys)
{
    auto fieldAt = [&](int i) {
        const char c = order[i];
        return c == 'm' ? Field::Month : c == 'd' ? Field::Day : Field::Year;
    };
    const int last = int(std::strlen(order)) - 1;
    int field = 0;
    DateEntry::Typing typing;
    for (const char* c = keys; *c; ++c) {
        if (*c == '>' || *c == '<') {
            field = std::clamp(field + (*c == '>' ? 1 : -1), 0, last);
            typing = DateEntry::endNumber(typing);
        } else if (*c == '|') {
            typing = {};
        } else {
            typing = DateEntry::typeDigit(typing, QChar(*c), fieldAt(field), date);
            if (const auto d = DateEntry::apply(typing))
                date = *d;
        }
    }
    return date;
}

}   // namespace

TEST(DateEntry, TypedDigitsBuildOneNumberPerField)
{
    const Date sep30(2021, 9, 30);
    // clang-format off
    struct Row {
        Date start;
        Field field;
        const char* digits;
        std::vector<Date> after;
    } rows[] = {
        {Date(2021, 5, 10), Field::Month, "12", {Date(2021, 1, 10), Date(2021, 12, 10)}},
        {Date(2021, 5, 10), Field::Month, "13", {Date(2021, 1, 10), Date(2021, 3, 10)}},
        {Date(2021, 9, 10), Field::Month, "05", {Date(2021, 9, 10), Date(2021, 5, 10)}},
        // A day past the month shows its last day while the month and
        // year may still come.
        {Date(2023, 2, 10), Field::Day, "30", {Date(2023, 2, 3), Date(2023, 2, 28)}},
        {Date(2023, 5, 10), Field::Day, "32", {Date(2023, 5, 3), Date(2023, 5, 2)}},
        {Date(2023, 5, 10), Field::Day, "00", {Date(2023, 5, 10), Date(2023, 5, 10)}},
        {Date(2023, 2, 10), Field::Day, "28", {Date(2023, 2, 2), Date(2023, 2, 28)}},
        {sep30, Field::Year, "99991",
         {Date(2009, 9, 30), Date(2099, 9, 30), Date(2099, 9, 30), Date(9999, 9, 30), Date(9901, 9, 30)}},
        {sep30, Field::Year, "1601", {Date(2001, 9, 30), Date(2016, 9, 30), Date(2016, 9, 30), Date(1601, 9, 30)}},
        {sep30, Field::Year, "1600", {Date(2001, 9, 30), Date(2016, 9, 30), Date(2016, 9, 30), Date(2016, 9, 30)}},
        {sep30, Field::Year, "1500", {Date(2001, 9, 30), Date(2015, 9, 30), Date(2015, 9, 30), Date(2015, 9, 30)}},
        // The month typed keeps the day within it.
        {Date(2023, 1, 31), Field::Month, "2", {Date(2023, 2, 28)}},
        {Date(2024, 1, 31), Field::Month, "2", {Date(2024, 2, 29)}},
        {Date(2024, 3, 31), Field::Month, "11", {Date(2024, 1, 31), Date(2024, 11, 30)}},
        {Date(2024, 2, 29), Field::Month, "3", {Date(2024, 3, 29)}},
    };
    // clang-format on
    for (const Row& r : rows)
        EXPECT_EQ(typeDigits(r.start, r.field, r.digits), r.after) << r.digits;
}

TEST(DateEntry, ADateTypedInOrderIsTheDateTyped)
{
    // clang-format off
    struct Row {
        Date start;
        const char* order;
        const char* keys;
        Date expected;
    } rows[] = {
        // The year's first digit passes 2002, which has no 29 February.
        {Date(2024, 6, 30), "mdy", "2>29>24", Date(2024, 2, 29)},
        {Date(2024, 2, 29), "mdy", ">>28", Date(2028, 2, 29)},
        {Date(2024, 2, 29), "mdy", ">>2028", Date(2028, 2, 29)},
        {Date(2024, 12, 31), "mdy", "2>29>2024", Date(2024, 2, 29)},
        {Date(2000, 2, 29), "mdy", ">>1", Date(2001, 2, 28)},
        // A finished year without the day: its month's last day, as for a
        // typed month.
        {Date(2024, 2, 29), "mdy", ">>23", Date(2023, 2, 28)},
        {Date(2024, 2, 29), "mdy", ">>2100", Date(2100, 2, 28)},
        {Date(2024, 2, 29), "mdy", ">>2000", Date(2000, 2, 29)},
        {Date(2024, 1, 31), "mdy", "2", Date(2024, 2, 29)},
        // A number begun anew is typed over the date shown: the fifth digit
        // makes 9999 into 9901.
        {Date(2024, 2, 29), "mdy", ">>99991", Date(9901, 2, 28)},
        // A day the month shown lacks waits for the month and year typed:
        // 29 in February 2023, 31 in April.
        {Date(2023, 6, 30), "mdy", "2>29>24", Date(2024, 2, 29)},
        {Date(2023, 6, 30), "mdy", "2>29>2024", Date(2024, 2, 29)},
        {Date(2023, 6, 30), "mdy", "2>29", Date(2023, 2, 28)},
        {Date(2023, 6, 30), "mdy", "2>29>25", Date(2025, 2, 28)},
        {Date(2023, 4, 15), "mdy", ">31<5", Date(2023, 5, 31)},
        {Date(2023, 4, 15), "mdy", ">31", Date(2023, 4, 30)},
        {Date(2024, 12, 31), "mdy", "2>31>23<<3", Date(2023, 3, 31)},
        // The day the typing began on waits as a typed one does.
        {Date(2023, 3, 31), "mdy", "2>>24", Date(2024, 2, 29)},
        // The day typed before the month.
        {Date(2023, 2, 10), "dmy", "30>3", Date(2023, 3, 30)},
        {Date(2023, 1, 31), "dmy", "31>4", Date(2023, 4, 30)},
        {Date(2023, 1, 31), "dmy", "29>2>24", Date(2024, 2, 29)},
        {Date(2023, 6, 30), "ymd", ">2>29<<24", Date(2024, 2, 29)},
        // Once the typing ends the month's last day stays: a year typed
        // after the pause begins on it.
        {Date(2023, 6, 30), "mdy", "2>29|>24", Date(2024, 2, 28)},
        {Date(2023, 4, 15), "mdy", ">31|<5", Date(2023, 5, 30)},
    };
    // clang-format on
    for (const Row& r : rows)
        EXPECT_EQ(typeKeys(r.start, r.order, r.keys), r.expected)
            << r.order << " " << r.keys << " on " << testing::PrintToString(r.start);
}

TEST(DateEntry, ADayTheYearLacksShowsOnlyWhileTheYearIsTyped)
{
    // On 29 February 2024, "2", "0", "2", "8": 2002 and its last day of
    // February, 2020, nothing for three digits, 2028.
    EXPECT_EQ(typeDigits(Date(2024, 2, 29), Field::Year, "2028"),
              (std::vector<Date>{Date(2002, 2, 28), Date(2020, 2, 29), Date(2020, 2, 29), Date(2028, 2, 29)}));
}

TEST(DateEntry, KeysAndWhatTheyDo)
{
    struct Row {
        QString key;
        bool shortCuts;
        KeyAction action;
    } rows[] = {
        {QString(DateEntry::kLeft), false, KeyAction::PreviousField},
        {QString(DateEntry::kRight), false, KeyAction::NextField},
        {QStringLiteral("."), false, KeyAction::NextField},
        {QStringLiteral("/"), true, KeyAction::NextField},
        {QStringLiteral("-"), false, KeyAction::NextField},
        {QStringLiteral("-"), true, KeyAction::Shortcut},
        {QString(DateEntry::kUp), false, KeyAction::StepUp},
        {QString(DateEntry::kDown), false, KeyAction::StepDown},
        {QString(DateEntry::kTab), false, KeyAction::PassOn},
        {QString(DateEntry::kReturn), false, KeyAction::OpenCalendar},
        {QString(DateEntry::kEnter), false, KeyAction::OpenCalendar},
        {QStringLiteral("T"), true, KeyAction::Shortcut},
        {QStringLiteral("t"), false, KeyAction::Nothing},
        {QStringLiteral("'"), true, KeyAction::Shortcut},
        {QStringLiteral("7"), false, KeyAction::Digit},
        {QStringLiteral("a"), true, KeyAction::Nothing},
        {QStringLiteral("\x08"), true, KeyAction::Nothing},   // Backspace
        {QStringLiteral("\x7F"), true, KeyAction::Nothing},   // Delete
        {QString(), true, KeyAction::Nothing},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DateEntry::classify(r.key, r.shortCuts), r.action) << qPrintable(r.key) << " " << r.shortCuts;
}

TEST(DateEntry, ArrowsStepTheSelectedField)
{
    struct Row {
        Date start;
        Field field;
        int direction;
        Date expected;
    } rows[] = {
        {Date(2021, 1, 31), Field::Day, 1, Date(2021, 2, 1)},
        {Date(2021, 3, 1), Field::Day, -1, Date(2021, 2, 28)},
        {Date(2022, 1, 1), Field::Day, -1, Date(2021, 12, 31)},
        {Date(2021, 1, 31), Field::Month, 1, Date(2021, 2, 28)},
        {Date(2021, 3, 31), Field::Month, -1, Date(2021, 2, 28)},
        {Date(2021, 6, 15), Field::Year, 1, Date(2022, 6, 15)},
        {Date(2024, 2, 29), Field::Year, -1, Date(2023, 3, 1)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DateEntry::step(r.start, r.field, r.direction), r.expected);
}

TEST(DateEntry, Shortcuts)
{
    const Date now(2026, 1, 15, 37800);
    const Date thu(2021, 9, 30, 3600);   // a Thursday
    // clang-format off
    struct Row {
        Date start;
        const char* key;
        Date expected;
    } rows[] = {
        {thu, "+", Date(2021, 10, 1, 3600)},  {thu, "=", Date(2021, 10, 1, 3600)},
        {thu, "-", Date(2021, 9, 29, 3600)},  {thu, "t", now},
        {thu, "T", now},                      {Date(2021, 3, 3), "[", Date(2021, 2, 24)},
        {Date(2024, 3, 3), "[", Date(2024, 2, 25)}, {thu, "]", Date(2021, 10, 7, 3600)},
        {Date(2021, 3, 31), ";", Date(2021, 2, 28)}, {Date(2021, 1, 31), "'", Date(2021, 2, 28)},
        {thu, "w", Date(2021, 9, 26, 3600)},  {thu, "k", Date(2021, 10, 2, 3600)},
        {Date(2021, 9, 26), "w", Date(2021, 9, 26)}, {Date(2021, 10, 2), "k", Date(2021, 10, 2)},
        {thu, "m", Date(2021, 9, 1, 3600)},   {Date(2024, 2, 10), "h", Date(2024, 2, 29)},
        {thu, "y", Date(2021, 1, 1, 3600)},   {thu, "r", Date(2021, 12, 31, 3600)},
        {thu, "x", thu},
    };
    // clang-format on
    for (const Row& r : rows)
        EXPECT_EQ(DateEntry::shortcut(r.start, QString::fromLatin1(r.key), now), r.expected) << r.key;
}

TEST(DateEntry, ASeparatorBelongsToTheFieldOnItsLeft)
{
    // "9/5/21": fields 1, 1, 2 wide, separators 1, 1.
    const QList<int> fields{1, 1, 2};
    const QList<int> seps{1, 1};
    const int expected[] = {0, 0, 1, 1, 2, 2, 2, 2, 2};
    for (int caret = 0; caret < 9; ++caret)
        EXPECT_EQ(DateEntry::fieldAtCaret(caret, fields, seps), expected[caret]) << caret;
    EXPECT_EQ(DateEntry::fieldStart(0, fields, seps), 0);
    EXPECT_EQ(DateEntry::fieldStart(1, fields, seps), 2);
    EXPECT_EQ(DateEntry::fieldStart(2, fields, seps), 4);
}
