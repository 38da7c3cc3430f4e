// The rules the four operator keys share, checked per operator.

#include "mainwindow/operators/OperatorTexts.h"

#include "TestPrinting.h"

#include "app/App.h"

#include <gtest/gtest.h>

using namespace Operators;

namespace {

// The program's glyphs (the defaults), which the App glyphs below equal.
const KeyGlyphs kGlyphs;

// Every test in this file reads the program's glyphs through this fixture. x() and d() return the
// App's multiply and divide glyphs, so the expected strings are built from the same marks the code
// under test compares against.
class OperatorTextsTest : public ::testing::Test {
protected:
    // This runs once, before the first test of the suite. Every test reads aMultiply, aDivide,
    // aSquared and aSquareRt only after this call has set them.
    static void SetUpTestSuite() { App::instance().setGlyphs(); }
    static QString x() { return App::instance().aMultiply; }
    static QString d() { return App::instance().aDivide; }
};

TEST_F(OperatorTextsTest, ReplayAndSwitchByPendingOperator)
{
    // An empty replay or switched value means the function returns nothing for that key and
    // history. For example, the plus key on "5 - " replays Minus and switches the history to "5 +
    // ".
    struct Row {
        Op key;
        QString history;
        std::optional<Op> replay;          // with a new entry
        std::optional<QString> switched;   // without one
    };
    const QString x = OperatorTextsTest::x(), d = OperatorTextsTest::d();
    const std::vector<Row> rows = {
        // The plus key opens a calculation itself and hands on only to another operator.
        {Op::Plus, "", std::nullopt, std::nullopt},
        {Op::Plus, "8 = ", std::nullopt, std::nullopt},
        {Op::Plus, "5 + ", std::nullopt, std::nullopt},
        {Op::Plus, "5 - ", Op::Minus, "5 + "},
        {Op::Plus, "5 " + x + " ", Op::Multiply, "5 + "},
        {Op::Plus, "5 " + d + " ", Op::Divide, "5 + "},
        // The others hand an empty or closed history to the plus key.
        {Op::Minus, "", Op::Plus, std::nullopt},
        {Op::Minus, "8 = ", Op::Plus, std::nullopt},
        {Op::Minus, "5 + ", Op::Plus, "5 - "},
        {Op::Minus, "5 - ", std::nullopt, std::nullopt},
        {Op::Multiply, "5 " + d + " ", Op::Divide, "5 " + x + " "},
        {Op::Multiply, "5 " + x + " ", std::nullopt, std::nullopt},
        {Op::Divide, "5 - ", Op::Minus, "5 " + d + " "},
        {Op::Divide, "5 " + d + " ", std::nullopt, std::nullopt},
        {Op::Divide, "7", std::nullopt, std::nullopt},   // no mark: the key applies itself
    };
    // Both functions get the same key and history in each row. The trace names the history and the
    // key's integer value, so a failing row can be found in the table.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.history.toStdString() + " key " + std::to_string(int(r.key)));
        EXPECT_EQ(replayTarget(r.key, r.history, kGlyphs), r.replay);
        EXPECT_EQ(switchedHistory(r.key, r.history, kGlyphs), r.switched);
    }
}

TEST_F(OperatorTextsTest, EntryTests)
{
    // equalsKeyHasEntry takes only the CE state and the tag, so history and ctrl can change only
    // the operator-key result. For example, "EQ" gives true for the operator key with "8 = " but
    // false with "8 - ".
    struct Row {
        bool ce;
        QString tag;
        QString history;
        bool ctrl;
        bool operatorKey;
        bool equalsKey;
    };
    const App& app = App::instance();
    const std::vector<Row> rows = {
        {true, "Opr", "5 + ", false, true, true},
        {false, "Opr", "5 + ", false, false, false},
        {false, "M+", "5 + ", false, true, false},   // the equals key does not count M+ and M-
        {false, "m-", "5 + ", false, true, false},   // tags compare without case
        {false, "MR", "5 + ", false, true, true},
        {false, app.aXSquared, "5 + ", false, true, true},
        {false, app.aSquareRt, "5 + ", false, true, true},
        {false, "1/x", "", false, true, true},
        {false, "%", "", false, true, true},
        {false, "+Tax", "", false, true, true},
        {false, "Hex ", "", false, true, true},      // a base key's tag
        {false, "EQ", "8 = ", false, true, false},   // a closed history
        {false, "EQ", "8 - ", false, false, false},
        {false, "Opr", "5 + ", true, true, false},   // Control/Command held
        {false, "Cnv", "5 + ", false, false, false},
        {false, "CT", "", false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag.toStdString() + " / " + r.history.toStdString());
        // The operator check takes its four inputs as one braced aggregate, in the order CE state,
        // tag, history, Control/Command.
        EXPECT_EQ(operatorKeyHasEntry({r.ce, r.tag, r.history, r.ctrl}, kGlyphs), r.operatorKey);
        EXPECT_EQ(equalsKeyHasEntry(r.ce, r.tag, kGlyphs), r.equalsKey);
    }
}

TEST_F(OperatorTextsTest, NotesAndTapeLinesPerOperator)
{
    const App& app = App::instance();
    // Going by the expected notes, "12" is the earlier value and "15" the operand that the
    // Percent, Square, SquareRoot and Reciprocal notes wrap. The tax kinds use "15.00", and
    // TaxAdded also uses "1.03".
    const NoteTexts t{"12", "15", "15.00", "1.03"};
    struct Row {
        Op op;
        NoteKind kind;
        QString note;
        QStringList lines;   // base 10, second item, entry shown as "1.80"
    };
    const QString x = OperatorTextsTest::x(), d = OperatorTextsTest::d();
    // clang-format off
    const std::vector<Row> rows = {
        {Op::Plus, NoteKind::Plain, "12 + ", {"1.80 +"}},
        {Op::Minus, NoteKind::Percent, "12 (15%) - ", {"(15%) 1.80 -"}},
        {Op::Multiply, NoteKind::Square, "12 (15" + app.aSquared + ") " + x + " ",
         {"(15" + app.aSquared + ") 1.80 " + x}},
        {Op::Divide, NoteKind::SquareRoot, "12 (" + app.aSquareRt + "15) " + d + " ",
         {"(" + app.aSquareRt + "15) 1.80 " + d}},
        {Op::Plus, NoteKind::Reciprocal, "12 (1/15) + ", {"(1/15) 1.80 +"}},
        {Op::Minus, NoteKind::TaxAlone, "15.00 (Tax) - ", {"(Tax) 15.00 -"}},
        {Op::Divide, NoteKind::TaxAdded, "15.00 " + d + " 1.03 (Tax) " + d + " ",
         {"15.00 " + d, "(Tax) 1.03 " + d}},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note.toStdString());
        // historyNote builds a single history string. entryTapeLines builds one tape line per row,
        // except TaxAdded, which yields two: the base amount with the operator, then the tax line.
        EXPECT_EQ(historyNote(r.op, r.kind, t, kGlyphs), r.note);
        EXPECT_EQ(entryTapeLines(r.op, r.kind, 10, "1.80", t, 2, kGlyphs), r.lines);
    }
    // The first item ends with two blanks; other bases carry their prefix
    // and no note.
    EXPECT_EQ(entryTapeLines(Op::Minus, NoteKind::Plain, 10, "7", t, 1, kGlyphs), QStringList{"7  "});
    // In base 16 the Percent note is dropped and "(&h)" goes before the entry in its place.
    EXPECT_EQ(entryTapeLines(Op::Plus, NoteKind::Percent, 16, "1F", t, 2, kGlyphs), QStringList{"(&h) 1F +"});
}

// The third argument decides between the two tax kinds for the same tag: true gives TaxAlone and
// false gives TaxAdded. The lowercase "+tax" still counts as a tax tag. A set CE state turns "%"
// into Plain, and memory tags such as "M+" never get a note.
TEST_F(OperatorTextsTest, NoteKindNeedsTheCeStateOff)
{
    EXPECT_EQ(noteKind(false, "%", false, kGlyphs), NoteKind::Percent);
    EXPECT_EQ(noteKind(true, "%", false, kGlyphs), NoteKind::Plain);
    EXPECT_EQ(noteKind(false, "+tax", true, kGlyphs), NoteKind::TaxAlone);
    EXPECT_EQ(noteKind(false, "+Tax", false, kGlyphs), NoteKind::TaxAdded);
    EXPECT_EQ(noteKind(false, "M+", false, kGlyphs), NoteKind::Plain);
}

TEST_F(OperatorTextsTest, TotalLine)
{
    struct Row {
        bool showItems;
        std::int64_t items;
        int base;
        QString total;
        QString line;
    };
    // With items shown, the line is "[2 Items]" (9 characters), blanks, the total, then " =". For
    // "8": 9 + 18 + 1 + 2 = 30. In hex: 9 + 10 + 11 for "(Hex) 100 =" = 30. Once the total is too
    // long to fill 30, two blanks stay: a 19-character total gives 9 + 2 + 19 + 2 = 32.
    const std::vector<Row> rows = {
        {true, 2, 10, "8", "[2 Items]" + QString(18, ' ') + "8 ="},
        {true, 2, 16, "100", "[2 Items]" + QString(10, ' ') + "(Hex) 100 ="},
        {true, 2, 10, "12,345,678,901,234,567", "[2 Items]  12,345,678,901,234,567 ="},   // s = 34: one blank
        {true, 2, 10, "1,234,567,890,123,456", "[2 Items]  1,234,567,890,123,456 ="},     // s = 33
        {true, 2, 10, "234,567,890,123,456", "[2 Items]" + QString(2, ' ') + "234,567,890,123,456 ="},
        {false, 2, 10, "8", " 8 ="},
        {false, 2, 2, "1000", "(Bin) 1000 ="},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(totalLine(r.showItems, r.items, r.base, r.total), r.line) << r.total.toStdString();
        // The width is fixed at 30 only up to a 17-character total: 9 + 2 + 17 + 2 = 30 with the
        // minimum two blanks. Anything longer makes the line grow past 30.
        if (r.showItems && r.total.size() <= 17) {
            EXPECT_EQ(totalLine(r.showItems, r.items, r.base, r.total).size(), 30);
        }
    }
}

// The base name goes in parentheses after the value, as in "(Hex)" for 16 and "(Oct)" for 8, while
// base 10 adds nothing.
TEST_F(OperatorTextsTest, StatusTexts)
{
    EXPECT_EQ(statusText("Avg: ", "4.0000", 10), "Avg: 4.0000");
    EXPECT_EQ(statusText("RT: ", "100", 16), "RT: 100 (Hex)");
    EXPECT_EQ(statusText("RT: ", "7", 8), "RT: 7 (Oct)");
    EXPECT_EQ(itemsText(12), "Items: 12");
}

// Each press time in milliseconds is multiplied by 1000 and offset by 5,000,000 before it reaches
// the guard. A press is accepted when at least 150 ms have passed since the last accepted press:
// 0, 149, 150 gives accept, drop, accept. A time earlier than the stored one is accepted too.
TEST(KeyGuardTest, AcceptsOnlyAfter150ms)
{
    struct Row {
        std::vector<std::int64_t> pressesMs;
        std::vector<bool> accepted;
    };
    const std::vector<Row> rows = {
        {{0, 100, 200}, {true, false, true}},   // a dropped press does not restart the interval
        {{0, 149, 150}, {true, false, true}},
        {{0, 100, 200, 250, 400}, {true, false, true, false, true}},
        {{1000, 0, 50}, {true, true, false}},   // a clock set back is no repeat
    };
    for (const Row& r : rows) {
        // memory starts from kNeverAccepted for every row, so the first press of each sequence is
        // accepted and no state carries over between rows.
        std::int64_t memory = kNeverAccepted;
        for (size_t i = 0; i < r.pressesMs.size(); ++i)
            EXPECT_EQ(acceptKeyPress(memory, 5'000'000 + r.pressesMs[i] * 1000), r.accepted[i]) << "press " << i;
    }
    std::int64_t fresh = kNeverAccepted;
    // The separate check at time 0 shows that kNeverAccepted lets even a zero time through.
    EXPECT_TRUE(acceptKeyPress(fresh, 0));   // the first press is always accepted
}

}   // namespace
