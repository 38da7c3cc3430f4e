// The memory keys, tax, change due and the function keys on the real main
// window.

#include "EntryWindowFixture.h"

#include "app/App.h"
#include "app/Globals.h"

#include <functional>

using WindowTestKit::control;

using KeysTest = EntryWindow;

TEST_F(KeysTest, MemoryAddSubtractRecallClear)
{
    type("12.5");
    press(control(w, "ZQ_CalcButton_MPlus"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 12.5");
    EXPECT_EQ(App::instance().GetPrefs("Mem1", ""), "12.5");
    EXPECT_EQ(tag(), "M+");
    EXPECT_FALSE(typing());

    type("20");
    press(control(w, "ZQ_CalcButton_MMinus"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: -7.5");
    EXPECT_EQ(App::instance().GetPrefs("Mem1", ""), "-7.5");
    EXPECT_EQ(tag(), "M-");

    type("3");
    press(control(w, "ZQ_CalcButton_MRecall"));
    EXPECT_EQ(display(), "-7.5");
    EXPECT_EQ(tag(), "MR");
    EXPECT_FALSE(typing());

    press(control(w, "ZQ_CalcButton_MClear"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 0");
    EXPECT_EQ(App::instance().GetPrefs("Mem1", ""), "0");
    EXPECT_EQ(tag(), "MC");
    EXPECT_EQ(display(), "-7.5");   // MC leaves the display alone

    // Every change of the memory is logged in blue, even a negative one.
    EXPECT_EQ(newTapeRows(), (QStringList{"<RC2>12.5 M+", "<RC2>20 M-", "<RC2>Clear Mem"}));
    screenshot("memory");
}

TEST_F(KeysTest, MemoryRowsUseTheDecimalsSetting)
{
    chooseDecimals("2 (0.00)");
    press(control(w, "ZQ_CalcButton_MPlus"));
    EXPECT_EQ(newTapeRows(), QStringList{"<RC2>0.00 M+"});
    EXPECT_EQ(App::instance().GetPrefs("Mem1", ""), "0");
}

TEST_F(KeysTest, MemoryInHexadecimal)
{
    switchBase(16);
    type("FF");
    ASSERT_EQ(display(), "FF");
    press(control(w, "ZQ_CalcButton_MPlus"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: FF (Hex)");
    EXPECT_EQ(App::instance().GetPrefs("Mem1", ""), "255");
    EXPECT_EQ(newTapeRows().value(0), "<RC2>(&h) FF M+");

    press(control(w, "ZQ_CalcButton_MClear"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 0");
    screenshot("memory_hex");
}

TEST_F(KeysTest, MemoryRecallInOtherBasesKeepsEveryDigit)
{
    // 10^16: a decimal text the memory would write as "1e+16".
    type("10000000000000000");
    press(control(w, "ZQ_CalcButton_MPlus"));
    switchBase(16);
    press(control(w, "ZQ_CalcButton_MRecall"));
    EXPECT_EQ(display(), "23 86F2 6FC1 0000");
    switchBase(2);
    press(control(w, "ZQ_CalcButton_MRecall"));
    EXPECT_EQ(cleaned(), "100011100001101111001001101111110000010000000000000000");
}

TEST_F(KeysTest, TaxOnAKeyedAmountAndOnATotal)
{
    setTaxRate(8);
    type("100D");
    EXPECT_EQ(display(), "108");
    EXPECT_EQ(tag(), "+Tax");
    EXPECT_FALSE(typing());
    EXPECT_TRUE(newTapeRows().isEmpty());                           // the tax key writes no row
    EXPECT_TRUE(historyAfterPlus().endsWith("100 + 8 (Tax) + "));   // the amount and its tax

    press(control(w, "ZQ_CalcButton_AC"));
    type("60+40=D");   // tax on the total: the total is entered again first
    EXPECT_EQ(display(), "8");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 1");
    // The total as the one item, then the tax alone.
    EXPECT_EQ(historyAfterPlus(), "100 + 8 (Tax) + ");
}

TEST_F(KeysTest, TaxWithACommaAsTheDecimalSymbol)
{
    reopenWithSymbols(",", ".");
    setTaxRate(10);
    type("100.5D");   // "." is the point key, whose caption is ","
    EXPECT_EQ(display(), "110,55");
    EXPECT_TRUE(historyAfterPlus().contains("100,5 + 10,05 (Tax)"));

    type("AC AC 1234.5=D");   // the tax alone on a total
    EXPECT_EQ(display(), "123,45");
    EXPECT_TRUE(historyAfterPlus().endsWith("123,45 (Tax) + "));
}

TEST_F(KeysTest, TaxOnZeroShowsTheRate)
{
    setTaxRate(6.875);
    const QString before = tag();
    type("D");
    EXPECT_EQ(display(), "0.06875");
    EXPECT_EQ(tag(), before);
}

TEST_F(KeysTest, ChangeDueAfterATotal)
{
    type("20+30=");
    type("100");
    type("C");
    EXPECT_EQ(display(), "50");
    EXPECT_EQ(control(w, "LCD_History")->Text(), "100 - 50 = ");
    EXPECT_EQ(tag(), "Chg");
    EXPECT_FALSE(typing());
    const QStringList rows = newTapeRows();
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows.mid(rows.size() - 5),
              (QStringList{"<RC0>100  ", "<RC1>50 -", "<RC0>" + QString(30, '-'), "<RC0>(Chg) 50 =", ""}));
    screenshot("change_due");

    // A second press does nothing until the next total.
    const int count = int(newTapeRows().size());
    type("C");
    EXPECT_EQ(newTapeRows().size(), count);
    EXPECT_EQ(display(), "50");
}

TEST_F(KeysTest, ChangeIsWorkedOutFromTheTotalAsShown)
{
    // With two places the tape must add up: the amount less the total as
    // printed, not less the total's hidden further digits.
    chooseDecimals("2 (0.00)");
    struct Case {
        const char* keys;
        const char* total;
        const char* change;
    };
    const Case cases[] = {
        {"1/3=C", "0.33", "0.00"},          // nothing keyed: no change, not -0.00
        {"43.27/2=25C", "21.64", "3.36"},   // 21.635 shown as 21.64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type("AC AC");
        type(c.keys);
        EXPECT_EQ(display(), c.change);
        EXPECT_TRUE(control(w, "LCD_History")->Text().endsWith(QStringLiteral(" - %1 = ").arg(c.total)));
        const QStringList rows = newTapeRows();
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows.mid(rows.size() - 4, 1), QStringList{QStringLiteral("<RC1>%1 -").arg(c.total)});
        EXPECT_EQ(rows.mid(rows.size() - 2, 1), QStringList{QStringLiteral("<RC0>(Chg) %1 =").arg(c.change)});
    }
}

TEST_F(KeysTest, ChangeNeedsATotal)
{
    type("20+100C");
    EXPECT_EQ(display(), "100");
    EXPECT_NE(tag(), "Chg");
}

TEST_F(KeysTest, FunctionKeys)
{
    struct Case {
        const char* keys;
        const char* shown;
        const char* tag;
        double operand;
    };
    const QString root = App::instance().aSquareRt;
    const QString square = App::instance().aXSquared;
    const Case cases[] = {
        {"16E", "4", "sqrt", 16},
        {"3F", "9", "square", 3},
        {"4A", "0.25", "1/x", 4},
        {"3A", "0.3333333333333333", "1/x", 3},   // 16 floating places on a first start
        {"200+15B", "30", "%", 15},
        {"0E", "0", "sqrt", 0},
        {"1.5 +/- F", "2.25", "square", -1.5},
        {"16EE", "2", "sqrt", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type("AC AC");
        type(c.keys);
        const QString expectedTag = QString(c.tag) == "sqrt" ? root : QString(c.tag) == "square" ? square : c.tag;
        EXPECT_EQ(display(), c.shown);
        EXPECT_EQ(tag(), expectedTag);
        EXPECT_FALSE(typing());
        // The next operator notes the key's operand.
        const QString number = QString::number(c.operand, 'g', QLocale::FloatingPointShortest);
        const QString note = expectedTag == root   ? "(" + root + number + ")"
                           : expectedTag == square ? "(" + number + App::instance().aSquared + ")"
                           : expectedTag == "1/x"  ? "(1/" + number + ")"
                                                   : "(" + number + "%)";
        EXPECT_TRUE(historyAfterPlus().contains(note)) << note.toStdString();
    }
}

TEST_F(KeysTest, RefusedInputsChangeNothing)
{
    // The square root of a negative, the reciprocal of zero.
    struct Case {
        const char* keys;
        const char* key;
    };
    const Case cases[] = {{"4 +/-", "E"}, {"0", "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type("AC AC");
        type("9F");   // leave a known tag and operand behind
        type(c.keys);
        const QString shown = display();
        const QString before = tag();
        type(c.key);
        EXPECT_EQ(display(), shown);
        EXPECT_EQ(tag(), before);
        EXPECT_TRUE(typing());
    }
    screenshot("sqrt_negative");
}

TEST_F(KeysTest, ValuesBeyondADoubleAreTakenWhole)
{
    // 10^31 squared four times is 10^496, far above the largest double; the
    // display writes it in scientific form with its exponent whole.
    const QString huge = "1" + QString(31, '0') + "FFFF";
    struct Row {
        const char* key;
        const char* shown;
    };
    const Row rows[] = {
        {"ZQ_CalcButton_Inv_A", "1e-496"},
        {"ZQ_CalcButton_SqRt_E", "1e+248"},
        {"ZQ_CalcButton_Sq_F", "1e+992"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        type("AC AC");
        type(huge);
        ASSERT_EQ(display(), "1e+496");
        press(control(w, row.key));
        EXPECT_EQ(display(), row.shown);
    }
    // The operand is noted whole.
    EXPECT_TRUE(historyAfterPlus().contains("(1e+496" + App::instance().aSquared + ")"));
    screenshot("beyond_double");
}

TEST_F(KeysTest, DualKeysTypeLettersInHexadecimal)
{
    switchBase(16);
    type("ABCDEF");
    EXPECT_EQ(display(), "AB CDEF");
    EXPECT_TRUE(typing());
    EXPECT_TRUE(newTapeRows().isEmpty());
    screenshot("hex_letters");
}

TEST_F(KeysTest, SquareRootAndSquareShowTheirGlyphs)
{
    EXPECT_EQ(control(w, "ZQ_CalcButton_SqRt_E")->Text(), App::instance().aSquareRt);
    EXPECT_EQ(control(w, "ZQ_CalcButton_Sq_F")->Text(), App::instance().aXSquared);
}

// Copy leaves the calculation alone: a value a function key, a memory key or
// a base switch left waiting is still taken by the next operator or equals.
TEST_F(KeysTest, CopyKeepsTheWaitingEntry)
{
    type("200+8 %");   // 8 % of 200
    EXPECT_EQ(display(), "16");
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    type("=");
    EXPECT_EQ(display(), "216");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 2");

    type("AC");
    type("255");
    switchBase(16);
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    type("+1=");
    EXPECT_EQ(display(), "100");

    type("AC");
    switchBase(10);
    type("7");
    press(control(w, "ZQ_CalcButton_MPlus"));
    press(control(w, "ZQ_CalcButton_MenuCopy"));
    type("+");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 1");
    EXPECT_EQ(newTapeRows().filter("Copy (").size(), 3);   // each copy still writes its row
}

// A change of the decimals shows the value a result stands for, not its
// rounded text, whatever key came after the result.
TEST_F(KeysTest, DecimalsChangeShowsTheFullValueOfAResult)
{
    struct Case {
        const char* name;
        const char* keys;             // typed after AC at two places
        std::function<void()> then;   // the key pressed before the change
        BigNumber value;              // what the display stands for
    };
    const BigNumber fourSevenths = BigNumber(4) / BigNumber(7);
    setTaxRate(6.875);
    const QList<Case> cases = {
        {"copy", "4/7=", [&] { press(control(w, "ZQ_CalcButton_MenuCopy")); }, fourSevenths},
        {"memory plus", "4/7=", [&] { press(control(w, "ZQ_CalcButton_MPlus")); }, fourSevenths},
        {"memory minus", "4/7=", [&] { press(control(w, "ZQ_CalcButton_MMinus")); }, fourSevenths},
        {"same base again", "4/7=", [&] { switchBase(10); }, fourSevenths},
        {"square root", "2", [&] { type("SqRt"); }, BigNumber(2).sqrt()},
        {"percent", "1/3+50", [&] { type("%"); }, BigNumber(50) * (BigNumber(1) / BigNumber(3)) / BigNumber(100)},
        {"tax", "1", [&] { type("Tax"); }, BigNumber(1) * (BigNumber(1) + BigNumber(6.875) / BigNumber(100))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseDecimals("2 (0.00)");
        type("AC AC");
        type(QString::fromLatin1(c.keys));
        c.then();
        const QString rounded = display();
        chooseDecimals("Floating");
        EXPECT_NE(display(), rounded);
        EXPECT_EQ(w->shownNumber(), c.value);
        EXPECT_EQ(display(), displayFormOf(c.value));
    }

    // The next operator takes the value as now shown.
    type("+");
    EXPECT_EQ(display(), displayFormOf(BigNumber::fromString("1.06875")));
}

// A typed entry stands for what it reads, even when it reads like an
// earlier result's rounded text.
TEST_F(KeysTest, DecimalsChangeShowsATypedEntryAsTyped)
{
    chooseDecimals("2 (0.00)");
    type("4/7=");
    type("0.57");
    press(control(w, "ZQ_CalcButton_MPlus"));
    chooseDecimals("Floating");
    EXPECT_EQ(display(), "0.57");
}
