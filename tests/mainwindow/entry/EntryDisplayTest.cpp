// The display's state without a window: key sequences and what the display
// then shows, whether an entry is being typed, whether a message is shown,
// and the value the display stands for.

#include "mainwindow/entry/EntryDisplay.h"

#include "TestPrinting.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kMessage = QStringLiteral("Divide by zero error");

// Runs a script of blank-separated steps on a display:
//   "12.5"     digits and the point, typed one by one (the point is the
//              settings' decimal symbol)
//   "DEL"      the delete key
//   "=2.675"   a key that computes shows 2.675 as a result (the entry ends)
//   "msg"      a message is shown (the entry ends)
//   "paste:x"  x entered whole
//   "AC"       a clear: zero in the decimals setting, the entry ends
//   "F" "Fk"   the decimals setting: floating, k fixed decimals
//   "hex" "dec" "bin" "oct"  a change of base
//   "text:x"   any other write of the text x
struct Script {
    EntryDisplay display;
    DisplaySettings s;

    void run(const QString& script)
    {
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            runStep(step);
    }

    void runStep(const QString& step)
    {
        const QStringList bases = {QStringLiteral("dec"), QStringLiteral("hex"), QStringLiteral("bin"),
                                   QStringLiteral("oct")};
        if (step == QLatin1String("DEL")) {
            display.typeKey(EntryDisplay::kDeleteKey, s);
        } else if (step.startsWith(QLatin1Char('='))) {
            display.showResult(BigNumber::fromString(step.mid(1)), s);
            display.setTyping(false);
        } else if (step == QLatin1String("msg")) {
            display.setTyping(false);
            display.showMessage(kMessage);
        } else if (step.startsWith(QLatin1String("paste:"))) {
            display.enterValue(BigNumber::fromString(step.mid(6)), s);
        } else if (step.startsWith(QLatin1String("text:"))) {
            display.setText(step.mid(5));
        } else if (step == QLatin1String("AC")) {
            display.showZero(s);
            display.setTyping(false);
        } else if (step == QLatin1String("F")) {
            s.decimalsCode = 0;
            display.reshow(s);
        } else if (step.size() == 2 && step[0] == QLatin1Char('F')) {
            s.decimalsCode = step[1].digitValue() + 1;
            display.reshow(s);
        } else if (bases.contains(step)) {
            DisplaySettings to = s;
            to.base = QList<int>{10, 16, 2, 8}[bases.indexOf(step)];
            display.changeBase(s, to);
            s = to;
        } else {
            for (const QChar key : step)
                display.typeKey(key == QLatin1Char('.') ? s.decimalSymbol : QString(key), s);
        }
    }
};

struct Row {
    const char* keys;
    const char* text;
    bool typing;
    const char* value;   // the value the display stands for
};

class EntryDisplayTable : public testing::TestWithParam<Row> {};

TEST_P(EntryDisplayTable, ShowsAsExpected)
{
    const Row& r = GetParam();
    Script script;
    script.run(QString::fromUtf8(r.keys));
    EXPECT_EQ(script.display.text(), QString::fromUtf8(r.text));
    EXPECT_EQ(script.display.typing(), r.typing);
    EXPECT_EQ(script.display.shownValue(script.s).toString(), QString::fromUtf8(r.value));
}

const Row kRows[] = {
    // Typing.
    {"12345", "12,345", true, "12345"},
    {"0", "0", true, "0"},   // a typed zero replaces the zero shown
    {"005", "5", true, "5"},
    {".5", ".5", true, "0.5"},
    {"1.2.3", "1.23", true, "1.23"},   // a second point is ignored
    {"1.50", "1.50", true, "1.5"},     // an entry keeps its trailing zeros
    {"123 DEL", "12", true, "12"},
    {"1. DEL", "1", true, "1"},
    {"7 DEL", "0", true, "0"},   // down to zero, still typing
    {"7 DEL 5", "5", true, "5"},
    {"DEL", "0", false, "0"},   // nothing typed: nothing to delete
    // A result: DEL leaves it alone, a digit begins a new entry.
    {"12 =2.5 DEL", "2.5", false, "2.5"},
    {"=2.5 7", "7", true, "7"},
    {"=2.5 .", ".", true, "0"},
    // A message reads as 0; a digit or the point begins a new entry, DEL
    // leaves it; a message ends the entry typed before it.
    {"12 msg", "Divide by zero error", false, "0"},
    {"12 msg 5", "5", true, "5"},
    {"12 msg .5", ".5", true, "0.5"},
    {"12 msg DEL", "Divide by zero error", false, "0"},
    // A number in scientific form is never extended.
    {"paste:1e200", "1e+200", true, "1e+200"},
    {"paste:1e200 5", "5", true, "5"},
    {"paste:1e200 .5", ".5", true, "0.5"},
    {"paste:1e200 DEL", "1e+200", true, "1e+200"},
    {"paste:1234.5 6", "1,234.56", true, "1234.56"},   // a pasted number is an entry
    // A clear: zero in the decimals setting.
    {"F2 12 AC", "0.00", false, "0"},
    // A change of the decimals: a result at its full value, an entry as it
    // reads; a message stays.
    {"=2.675 F2", "2.68", false, "2.675"},
    {"=2.675 F2 F", "2.675", false, "2.675"},
    {"=2.675 F2 F0 F4", "2.6750", false, "2.675"},
    {"2.675 F2", "2.68", true, "2.68"},
    {"2.675 F2 F", "2.68", true, "2.68"},
    {"msg F2", "Divide by zero error", false, "0"},
    {"=2.675 text:9 F2", "9.00", false, "9"},   // any other write ends the memory
    // A change of base: what the display stood for, shown as a result.
    {"=10.75 hex", "A", false, "10"},
    {"=10.75 hex dec", "10", false, "10"},
    {"12 hex", "C", false, "12"},
    {"255 bin", "1111 1111", false, "255"},
    {"hex 1A dec", "26", false, "26"},
    {"=2.675 F2 hex dec", "2.00", false, "2"},   // the fraction is gone in base 16
};

INSTANTIATE_TEST_SUITE_P(Keys, EntryDisplayTable, testing::ValuesIn(kRows));

TEST(EntryDisplay, AnEntryHoldsThirtyTwoCharactersOrThirtyThreeWithThePoint)
{
    Script script;
    script.s.showThousands = false;
    script.run(QString(33, QLatin1Char('9')));
    EXPECT_EQ(script.display.text(), QString(32, QLatin1Char('9')));
    script.run(QStringLiteral(".99"));
    EXPECT_EQ(script.display.text(), QString(32, QLatin1Char('9')) + QLatin1Char('.'));
    script.run(QStringLiteral("DEL 1"));
    EXPECT_EQ(script.display.text(), QString(32, QLatin1Char('9')));
}

TEST(EntryDisplay, TypesWithTheUserSymbolsAndTheAutomaticPoint)
{
    Script comma;
    comma.s.decimalSymbol = QStringLiteral(",");
    comma.s.thousandsSymbol = QStringLiteral(".");
    comma.run(QStringLiteral("1234.5"));   // "." types the decimal symbol
    EXPECT_EQ(comma.display.text(), "1.234,5");
    EXPECT_EQ(comma.display.cleaned(comma.s), "1234.5");
    EXPECT_EQ(comma.display.value(comma.s).toString(), "1234.5");

    Script automatic;
    automatic.s.decimalsCode = 3;   // two decimals
    automatic.s.autoDecimal = true;
    automatic.run(QStringLiteral("12"));
    EXPECT_EQ(automatic.display.text(), "0.12");
    automatic.run(QStringLiteral(". 3"));   // the point key does nothing
    EXPECT_EQ(automatic.display.text(), "1.23");
    automatic.run(QStringLiteral("DEL"));
    EXPECT_EQ(automatic.display.text(), "0.12");
}

// typeKey says whether the key went into the entry: the window shows only
// such keys on the conversion bar.
TEST(EntryDisplay, SaysWhetherAKeyWentIn)
{
    Script script;
    const auto typed = [&](const QString& key) { return script.display.typeKey(key, script.s); };
    EXPECT_FALSE(typed(EntryDisplay::kDeleteKey));   // nothing typed yet
    EXPECT_TRUE(typed(QStringLiteral("0")));         // begins an entry
    EXPECT_FALSE(typed(QStringLiteral("0")));        // a second leading zero
    EXPECT_TRUE(typed(QStringLiteral(".")));
    EXPECT_FALSE(typed(QStringLiteral(".")));
    EXPECT_TRUE(typed(EntryDisplay::kDeleteKey));
    EXPECT_FALSE(typed(QStringLiteral("x")));   // no key of the entry
}

// The window draws after every change, so what it shows is the display's
// state at every step of a key, an error half-way included.
TEST(EntryDisplay, TellsEveryChange)
{
    Script script;
    QStringList drawn;
    script.display.setOnChange([&] {
        drawn += script.display.text() + (script.display.typing() ? QStringLiteral(" CE") : QStringLiteral(" AC"));
    });
    script.run(QStringLiteral("=4 5"));
    EXPECT_EQ(drawn, (QStringList{"4 AC", "4 AC", "4 CE", " CE", "5 CE"}));
    drawn.clear();
    script.run(QStringLiteral("msg"));
    EXPECT_EQ(drawn, (QStringList{"5 AC", "Divide by zero error AC"}));
}

// A result turned round by the sign key still stands for its full value,
// negated, so a change of the decimals shows that value; an entry turned
// round reads as shown.  Any other write ends the memory, and so does a
// change of base.
TEST(EntryDisplay, RemembersAResultUntilTheNextWrite)
{
    Script script;
    script.s.decimalsCode = 3;
    script.run(QStringLiteral("=2.675"));
    ASSERT_EQ(script.display.text(), "2.68");
    script.display.showNegated(QStringLiteral("-2.68"));
    EXPECT_EQ(script.display.shownValue(script.s).toString(), "-2.675");
    script.display.showNegated(QStringLiteral("2.68"));
    EXPECT_EQ(script.display.shownValue(script.s).toString(), "2.675");

    DisplaySettings hex = script.s;
    hex.base = 16;
    EXPECT_FALSE(script.display.remembered(hex));

    script.display.setText(QStringLiteral("-2.68"));
    EXPECT_FALSE(script.display.remembered(script.s));
    EXPECT_EQ(script.display.shownValue(script.s).toString(), "-2.68");

    script.run(QStringLiteral("AC 2.675"));
    script.display.showNegated(QStringLiteral("-2.675"));
    script.run(QStringLiteral("F2"));
    EXPECT_EQ(script.display.text(), "-2.68");
    EXPECT_EQ(script.display.shownValue(script.s).toString(), "-2.68");
}

}   // namespace
