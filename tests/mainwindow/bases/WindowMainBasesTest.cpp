// The bases keys, the conversion bar and the two's-complement view, driven
// on the real main window.

#include "../shell/WindowMainTestSupport.h"
#include "Screenshot.h"

#include "KeyScript.h"

#include <QApplication>
#include <QClipboard>

using WindowTestKit::control;

namespace {

// Tests of the main window's base keys, conversion bar and held two's-complement view, each run on
// a window the fixture opens (given the prefix "bases_"). Every test drives the window as a user
// would, through type, click and choose, and reads widgets by object name through control(). The
// tests check the display text, Globals::CurrentNumberSystem and the stored "NumberSystem"
// preference. Several tests click Dec and then AC before typing, so each case starts in base 10
// with a clear display. Tests that set Globals::CurrentNumberSystem directly put it back to 10 at
// the end, because that global outlives the test.
class WindowMainBases : public OpenMainWindowTest {
protected:
    WindowMainBases() : OpenMainWindowTest(QStringLiteral("bases_")) {}
};

TEST_F(WindowMainBases, HexShowsTheIntegerAndTurnsTheDualKeysIntoDigits)
{
    // A fraction is typed first, so the switch below has something to drop.
    type("12.75");
    ASSERT_EQ(control(w, "LCD_Main")->Text(), "12.75");
    click(control(w, "ZQ_CalcButton_Hex"));
    EXPECT_EQ(Globals::CurrentNumberSystem, 16);
    // Hex shows only the whole part: 12.75 becomes 12, written C.
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "C");
    EXPECT_EQ(control(w, "LCD_Mode")->Text(), "Hex");
    // Hex takes no fractions, so the dot key is disabled.
    EXPECT_FALSE(control(w, "ZQ_CalcButton_Dot")->isEnabled());
    EXPECT_TRUE(control(w, "ZQ_CalcButton_Hex")->Pressed());
    EXPECT_FALSE(control(w, "ZQ_CalcButton_Dec")->Pressed());
    // clang-format off
    const QList<ZQ_CalcButton*> dual = {control(w, "ZQ_CalcButton_Inv_A"), control(w, "ZQ_CalcButton_Per_B"),  control(w, "ZQ_CalcButton_Chg_C"),
                                        control(w, "ZQ_CalcButton_Tax_D"), control(w, "ZQ_CalcButton_SqRt_E"), control(w, "ZQ_CalcButton_Sq_F")};
    // clang-format on
    const QString letters = "ABCDEF";
    // In hex the six dual keys each turn into a digit: enabled, showing its letter A to F, on the
    // EEEEEE background.
    for (int i = 0; i < dual.size(); ++i) {
        EXPECT_TRUE(dual[i]->isEnabled());
        EXPECT_EQ(dual[i]->shownText(), QString(letters[i]));
        EXPECT_EQ(dual[i]->ColorBackground, QColor(0xEE, 0xEE, 0xEE));
    }
    // The chosen base is stored as the preference "16".
    EXPECT_EQ(App::instance().GetPrefs("NumberSystem", ""), "16");
    screenshot("hex");

    click(control(w, "ZQ_CalcButton_Dec"));
    // The fraction does not come back: the value kept was the whole part 12, not 12.75.
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "12");
    EXPECT_EQ(control(w, "LCD_Mode")->Text(), "Dec");
    EXPECT_TRUE(control(w, "ZQ_CalcButton_Dot")->isEnabled());
    // Back in Dec, the first dual key is not in its second state and has its F0E8D1 background
    // again.
    EXPECT_FALSE(control(w, "ZQ_CalcButton_Inv_A")->Second());
    EXPECT_EQ(control(w, "ZQ_CalcButton_Inv_A")->ColorBackground, QColor(0xF0, 0xE8, 0xD1));
    EXPECT_EQ(App::instance().GetPrefs("NumberSystem", ""), "10");
}

TEST_F(WindowMainBases, DisplayIsReadInTheOldBaseAndWrittenInTheNew)
{
    struct Case {
        QString keys;   // typed in base 10; "n" is the sign key
        const char* base;
        QString shown;
    };
    // Worked cases: 26 is 1A in hex and keeps its sign; -2.5 gives -3, which matches flooring, as
    // 12.75 gave 12 above; 65536 is 10000 in hex, grouped in fours; 255 is eight ones in binary;
    // 512 is 1000 in octal, grouped in threes; Dec uses comma thousands.
    const QList<Case> cases = {{"26 +/-", "ZQ_CalcButton_Hex", "-1A"},   {"2.5 +/-", "ZQ_CalcButton_Hex", "-3"},
                               {"65536", "ZQ_CalcButton_Hex", "1 0000"}, {"255", "ZQ_CalcButton_Bin", "1111 1111"},
                               {"512", "ZQ_CalcButton_Oct", "1 000"},    {"1234.5", "ZQ_CalcButton_Dec", "1,234.5"}};
    for (const Case& c : cases) {
        // Dec and then AC before each case, so the keys are read in base 10 and nothing carries
        // over from the last case.
        click(control(w, "ZQ_CalcButton_Dec"));
        click(control(w, "ZQ_CalcButton_AC"));
        type(c.keys);
        click(control(w, c.base));
        EXPECT_EQ(control(w, "LCD_Main")->Text(), c.shown) << c.keys.toStdString();
    }
}

TEST_F(WindowMainBases, LargeWholeNumbersKeepEveryDigitInEveryBase)
{
    // A product of about 2^130: beyond the point where the number type
    // writes other bases in scientific form, which no key could read back.
    type("12345678901234567890");
    click(control(w, "ZQ_CalcButton_Multiply"));
    type("98765432109876543210=");
    // The product in decimal, with comma thousands.
    const QString product = "1,219,326,311,370,217,952,237,463,801,111,263,526,900";
    ASSERT_EQ(control(w, "LCD_Main")->Text(), product);
    const BigNumber exact = BigNumber::fromString("1219326311370217952237463801111263526900");

    // For each base: the display must show no '*' (the scientific marker the huge-value test finds
    // as "*10^"), the value must stay exact, and going back to Dec must give the same text.
    for (const char* base : {"ZQ_CalcButton_Bin", "ZQ_CalcButton_Oct", "ZQ_CalcButton_Hex"}) {
        click(control(w, base));
        EXPECT_FALSE(control(w, "LCD_Main")->Text().contains('*')) << control(w, "LCD_Main")->Text().toStdString();
        // bgVAL with an empty text and base -1 must still give the exact product, so the switch
        // lost no digits.
        EXPECT_TRUE(Globals::bgVAL(QString(), -1) == exact);
        click(control(w, "ZQ_CalcButton_Dec"));
        EXPECT_EQ(control(w, "LCD_Main")->Text(), product);
    }

    // In base 2 the total shown is taken again as the first item of a new sum.
    click(control(w, "ZQ_CalcButton_Bin"));
    // In base 2, '+' takes the binary total as the first item of a new sum.
    type("+");
    EXPECT_EQ(control(w, "Status_Items")->Text(), "Items: 1");
    screenshot("binary_large_total");
    type("=");   // the sum of that one item
    EXPECT_TRUE(Globals::bgVAL(QString(), -1) == exact);
}

// 2^k by squaring, then multiplying by 2: exact for any k in range.
BigNumber powerOfTwo(std::int64_t k)
{
    // Binary exponentiation: result gathers a power of square for each set bit of k. k = 0, or any
    // k below 1, gives 1 because the loop never runs.
    BigNumber result(1);
    BigNumber square(2);
    // Trace for k = 5: rest 5 is odd, so result = 2 and square = 4; rest 2 is even, so square =
    // 16; rest 1 gives result = 2 * 16 = 32, and the loop ends.
    for (std::int64_t rest = k; rest > 0; rest /= 2) {
        if (rest % 2)
            result = result * square;
        // No squaring after the last bit, since that square would never be used.
        if (rest > 1)
            square = square * square;
    }
    return result;
}

// Whatever the display shows in any base reads back as the value it shows:
// whole numbers from 2^1000 up to the largest the number type holds, which
// bases 2, 8 and 16 write in scientific form beyond 1,024 bits.
TEST_F(WindowMainBases, HugeValuesReadBackAsShownInEveryBase)
{
    // The largest value: 2^(emax - 1) times (2 - 2^-255), every mantissa bit set.
    const std::int64_t emax = BigNumber::largestExponent();
    // 255 halvings give ulp = 2^-255.
    BigNumber ulp(1);
    for (int i = 0; i < 255; ++i)
        ulp = ulp / BigNumber(2);
    const BigNumber top = powerOfTwo(emax - 1) * (BigNumber(2) - ulp);
    // clang-format off
    const QList<std::pair<const char*, BigNumber>> values = {
        {"2^1000", powerOfTwo(1000)},
        {"2^1024 - 2^800", powerOfTwo(1024) - powerOfTwo(800)},
        {"2^1024", powerOfTwo(1024)},
        {"2^1024 + 2^900", powerOfTwo(1024) + powerOfTwo(900)},
        {"3^700", [] {
             // 3^700 is about 2^1109, past the 1,024-bit mark, and is not a power of two.
             BigNumber n(1);
             for (int i = 0; i < 700; ++i)
                 n = n * BigNumber(3);
             return n;
         }()},
        {"1e400", BigNumber::fromString("1e400")},
        {"2^(2^40) * 7", powerOfTwo(std::int64_t(1) << 40) * BigNumber(7)},
        {"top", top},
    };
    // clang-format on
    for (int base : {10, 16, 2, 8}) {
        Globals::CurrentNumberSystem = base;
        for (const auto& [name, magnitude] : values) {
            // Each magnitude is also checked negated.
            for (const BigNumber& v : {magnitude, -magnitude}) {
                SCOPED_TRACE(QStringLiteral("%1 in base %2%3")
                                 .arg(name)
                                 .arg(base)
                                 .arg(v.isNegative() ? " (negative)" : "")
                                 .toStdString());
                // Round trip: show v, read the shown text back in the same base, then show that
                // value again. The text must come out unchanged.
                w->showNumber(v);
                const QString shown = control(w, "LCD_Main")->Text();
                const BigNumber back = Globals::bgVAL(shown, base);
                w->showNumber(back);
                EXPECT_EQ(control(w, "LCD_Main")->Text(), shown);
                // Bases 2, 8 and 16 must also give back exactly v; base 10 is held only to
                // matching text.
                if (base != 10) {
                    EXPECT_EQ(back, v);
                }
            }
        }
    }
    Globals::CurrentNumberSystem = 10;
}

// The keys keep such a value through a base switch, the memory and a
// decimals change.
TEST_F(WindowMainBases, HugeValuesSurviveBaseSwitches)
{
    const BigNumber big = BigNumber::fromString("1e400");
    // The value goes in through the clipboard and the paste key.
    QApplication::clipboard()->setText("1e400");
    click(control(w, "ZQ_CalcButton_MenuPaste"));
    click(control(w, "ZQ_CalcButton_Hex"));
    // Hex writes 1e400 in scientific form.
    ASSERT_TRUE(control(w, "LCD_Main")->Text().contains("*10^")) << control(w, "LCD_Main")->Text().toStdString();
    screenshot("huge_hex");
    click(control(w, "ZQ_CalcButton_Dec"));
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "1e+400");

    click(control(w, "ZQ_CalcButton_MClear"));
    // Memory is cleared first, so M+ leaves exactly the shown value in it.
    click(control(w, "ZQ_CalcButton_MPlus"));   // the memory holds 1e400
    click(control(w, "ZQ_CalcButton_Hex"));
    click(control(w, "ZQ_CalcButton_MRecall"));
    click(control(w, "ZQ_CalcButton_Plus"));
    click(control(w, "ZQ_CalcButton_Equals"));
    // Recalling in hex, then + and =, must give the floor of 1e400: the hex keys kept the whole
    // value.
    EXPECT_EQ(Globals::bgVAL(QString(), -1), big.floor());

    // Changing the decimals setting to two places leaves the held value as it was.
    choose(control(w, "ZQ_CalcButton_Floats"), {"2 (0.00)"});
    EXPECT_EQ(Globals::bgVAL(QString(), -1), big.floor());

    // The held view shows the true low 64 bits: none are set in -2^1024.
    w->showNumber(-powerOfTwo(1024));
    click(control(w, "ZQ_CalcButton_MClear"));
    click(control(w, "ZQ_CalcButton_MPlus"));
    click(control(w, "ZQ_CalcButton_AC"));
    click(control(w, "ZQ_CalcButton_MRecall"));
    // While the mouse is held on the display, it shows a 64-bit word in four groups of four hex
    // digits.
    QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
    EXPECT_EQ(control(w, "LCD_Main")->shownText(), "0000 0000 0000 0000");
    QTest::mouseRelease(control(w, "LCD_Main"), Qt::LeftButton);
}

TEST_F(WindowMainBases, ABaseKeyEndsTheEntryInProgress)
{
    type("2+3");
    // After 2+3 an entry is in progress, and the AC key shows its second state.
    ASSERT_TRUE(control(w, "ZQ_CalcButton_AC")->Second());
    const QString tag = control(w, "LCD_LastCommand")->Text();
    click(control(w, "ZQ_CalcButton_Hex"));
    EXPECT_FALSE(control(w, "ZQ_CalcButton_AC")->Second());
    // The base key ends the entry: AC leaves its second state, and the last-command tag is cut to
    // its first three characters plus a space.
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), tag.left(3) + " ");
    // With no entry in progress the tag stays.
    click(control(w, "ZQ_CalcButton_Dec"));
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), tag.left(3) + " ");
}

TEST_F(WindowMainBases, EachBaseEnablesOnlyItsDigitKeys)
{
    struct Case {
        const char* key;
        // Bin leaves none of 2 to 9 or A to F usable. Oct allows 2 to 7. Dec keeps all of them
        // enabled, since in Dec the six dual keys act as their other functions.
        QString usable;   // the digit keys 2-9 and A-F that work
    };
    const QList<Case> cases = {{"ZQ_CalcButton_Bin", ""},
                               {"ZQ_CalcButton_Oct", "234567"},
                               {"ZQ_CalcButton_Hex", "23456789ABCDEF"},
                               {"ZQ_CalcButton_Dec", "23456789ABCDEF"}};
    // clang-format off
    const QList<std::pair<QChar, ZQ_CalcButton*>> keys = {
        {'2', control(w, "ZQ_CalcButton_2")},     {'3', control(w, "ZQ_CalcButton_3")},      {'4', control(w, "ZQ_CalcButton_4")},
        {'5', control(w, "ZQ_CalcButton_5")},     {'6', control(w, "ZQ_CalcButton_6")},      {'7', control(w, "ZQ_CalcButton_7")},
        {'8', control(w, "ZQ_CalcButton_8")},     {'9', control(w, "ZQ_CalcButton_9")},      {'A', control(w, "ZQ_CalcButton_Inv_A")},
        {'B', control(w, "ZQ_CalcButton_Per_B")}, {'C', control(w, "ZQ_CalcButton_Chg_C")},  {'D', control(w, "ZQ_CalcButton_Tax_D")},
        {'E', control(w, "ZQ_CalcButton_SqRt_E")}, {'F', control(w, "ZQ_CalcButton_Sq_F")}};
    // clang-format on
    for (const Case& c : cases) {
        click(control(w, c.key));
        for (const auto& [name, key] : keys)
            EXPECT_EQ(key->isEnabled(), c.usable.contains(name))
                << control(w, c.key)->Text().toStdString() << " " << name.toLatin1();
        // 0 and 1 work in every base.
        EXPECT_TRUE(control(w, "ZQ_CalcButton_0")->isEnabled());
        EXPECT_TRUE(control(w, "ZQ_CalcButton_1")->isEnabled());
    }
}

TEST_F(WindowMainBases, StatusFieldsFollowTheBaseWithoutLosingTheRegisters)
{
    // Three items, 2, 3 and 5; the average is 10/3.
    type("2+3+5+");
    click(control(w, "ZQ_CalcButton_Hex"));
    // In hex the average shows its whole part, tagged "(Hex)".
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 3 (Hex)");
    click(control(w, "ZQ_CalcButton_Dec"));
    EXPECT_EQ(control(w, "Status_Avg")->Text(), "Avg: 3.3333");
    type("=");
    // The total is still 10, so switching bases left the registers at full value.
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "10");
}

TEST_F(WindowMainBases, MemoryFieldShowsTheBaseAndItsSuffix)
{
    type("255");
    // 255 goes into memory, shown as FF in hex and as grouped bits in binary.
    click(control(w, "ZQ_CalcButton_MPlus"));
    click(control(w, "ZQ_CalcButton_Hex"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: FF (Hex)");
    click(control(w, "ZQ_CalcButton_Bin"));
    EXPECT_EQ(control(w, "Status_Mem")->Text(), "Mem: 1111 1111 (Bin)");
    click(control(w, "ZQ_CalcButton_Dec"));
    click(control(w, "ZQ_CalcButton_MRecall"));
    // Recalling in Dec gives 255 back.
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "255");
}

TEST_F(WindowMainBases, ConversionBar)
{
    type("255");
    click(control(w, "ZQ_CalcButton_Dec"));
    // By default the bar in Dec shows Hex and Bin.
    EXPECT_EQ(control(w, "LCD_History")->Text2(), "Hex: FF  Bin: 1111 1111");

    OptionsLogic::Settings allBars = w->settingsInForce();
    // All four bars are turned on; the bar in Hex still leaves out Hex itself, the base in force.
    allBars.barDec = allBars.barHex = allBars.barBin = allBars.barOct = true;
    w->applySettings(allBars, false);   // as the settings window does
    click(control(w, "ZQ_CalcButton_Hex"));
    EXPECT_EQ(control(w, "LCD_History")->Text2(), "Dec: 255  Bin: 1111 1111  Oct: 377");
    // The history display shows the bar, not the history, for the screenshot.
    control(w, "LCD_History")->setSecond(true);   // the bar instead of the history
    screenshot("bar");

    // A value shown from elsewhere (a side window) goes to the bar too.
    w->showNumber(BigNumber(-4660));
    // -4660 is -1234 in hex: binary is padded to whole groups of four, octal -11064 is grouped in
    // threes, and each keeps the sign.
    EXPECT_EQ(control(w, "LCD_History")->Text2(), "Dec: -4,660  Bin: -0001 0010 0011 0100  Oct: -11 064");
}

TEST_F(WindowMainBases, HoldingTheDisplayShowsTheTwosComplement)
{
    // Words are 64-bit two's complement: -1 is all ones, and -255 is 2^64 - 255, ending in FF01.
    const QList<std::pair<QString, QString>> cases = {{"1", "FFFF FFFF FFFF FFFF"}, {"255", "FFFF FFFF FFFF FF01"}};
    click(control(w, "ZQ_CalcButton_Hex"));
    for (const auto& [magnitude, word] : cases) {
        click(control(w, "ZQ_CalcButton_AC"));
        // The display is in hex, so 255 is typed as FF.
        type(magnitude == "1" ? "1 +/-" : "FF +/-");
        const QString negative = control(w, "LCD_Main")->Text();
        ASSERT_TRUE(negative.startsWith('-')) << negative.toStdString();

        QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
        EXPECT_EQ(control(w, "LCD_Main")->shownText(), word);
        // Only the shown text changes: Text(), which the keys read, keeps the signed value.
        EXPECT_EQ(control(w, "LCD_Main")->Text(), negative);   // what the keys read
        if (magnitude == "1")
            screenshot("complement");
        QTest::mouseRelease(control(w, "LCD_Main"), Qt::LeftButton);
        // Releasing the mouse brings back the signed text.
        EXPECT_EQ(control(w, "LCD_Main")->shownText(), negative);
    }
}

TEST_F(WindowMainBases, AKeyTypedWhileHoldingUsesTheRealValue)
{
    click(control(w, "ZQ_CalcButton_Hex"));
    type("1 +/-");
    QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
    // + is pressed while the word is held and must take -1, not the unsigned word.
    click(control(w, "ZQ_CalcButton_Plus"));
    QTest::mouseRelease(control(w, "LCD_Main"), Qt::LeftButton);
    // After release the shown text and the key text match again.
    EXPECT_EQ(control(w, "LCD_Main")->shownText(), control(w, "LCD_Main")->Text());
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "-1");
    click(control(w, "ZQ_CalcButton_Equals"));
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "-1");   // the total took -1
}

TEST_F(WindowMainBases, TheViewEndsWhenTheWindowLosesFocus)
{
    click(control(w, "ZQ_CalcButton_Hex"));
    type("1 +/-");
    // The window is made active first, so the deactivation below is a real change.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
    ASSERT_EQ(control(w, "LCD_Main")->shownText(), "FFFF FFFF FFFF FFFF");
    QWidget other;
    other.show();
    // Another window taking activation must end the view with no mouse release.
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_EQ(control(w, "LCD_Main")->shownText(), "-1");
}

void pointerEnters(QWidget* widget)
{
    // Enter event at local point (5, 5), with the window and global positions mapped from that
    // same point, sent straight to the widget.
    QEnterEvent enter(QPointF(5, 5), widget->mapTo(widget->window(), QPointF(5, 5)),
                      widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &enter);
}

void pointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

TEST_F(WindowMainBases, MagnifierOverANegativeDisplayOnly)
{
    // In base 10 with nothing negative shown, the pointer stays an arrow.
    pointerEnters(control(w, "LCD_Main"));
    EXPECT_EQ(control(w, "LCD_Main")->cursor().shape(), Qt::ArrowCursor);
    click(control(w, "ZQ_CalcButton_Hex"));
    type("1 +/-");
    pointerEnters(control(w, "LCD_Main"));
    // Over a negative hex display the cursor is a bitmap; its pixmap is enlarged to 96 by 96 for
    // the screenshot.
    EXPECT_EQ(control(w, "LCD_Main")->cursor().shape(), Qt::BitmapCursor);
    WindowTestKit::screenshot(control(w, "LCD_Main")->cursor().pixmap().scaled(96, 96).toImage(),
                              QStringLiteral("bases_magnifier"));
    pointerLeaves(control(w, "LCD_Main"));
    // Leaving the display restores the arrow.
    EXPECT_EQ(control(w, "LCD_Main")->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowMainBases, NoComplementViewInBaseTenOrForPositiveValues)
{
    type("5 +/-");
    QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
    // In base 10 a held negative value shows just -5, with no word.
    EXPECT_EQ(control(w, "LCD_Main")->shownText(), "-5");
    QTest::mouseRelease(control(w, "LCD_Main"), Qt::LeftButton);

    // The sign key turns -5 into 5 before the switch, so hex has a positive value to hold.
    click(control(w, "ZQ_CalcButton_PosNeg"));
    click(control(w, "ZQ_CalcButton_Hex"));
    QTest::mousePress(control(w, "LCD_Main"), Qt::LeftButton);
    EXPECT_EQ(control(w, "LCD_Main")->shownText(), "5");
    QTest::mouseRelease(control(w, "LCD_Main"), Qt::LeftButton);
}

}   // namespace
