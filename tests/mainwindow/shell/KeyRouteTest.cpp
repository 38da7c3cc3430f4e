// The key table: which on-screen key a typed key presses, in which base and
// with which settings and modifiers.

#include "mainwindow/shell/KeyRoute.h"

#include <gtest/gtest.h>

using KeyRoute::Target;

namespace {

// Each row holds the KeyRoute::State inputs for one typed key, then the expected target, and
// whether the key shows its pressed look and whether it clicks.
struct Row {
    const char* name;
    QString key;
    int base;
    bool laptop;
    bool equalIsPlus;
    bool command;
    bool shift;
    QString decimal;
    Target target;
    bool look;
    bool click;
};

// ch builds a one-character key from a code, such as 13 for return, 27 for escape, or 200 and 208.
QString ch(int code) { return QString(QChar(code)); }

// row fills the plain case: base 10, laptop mapping off, "=" adding, no Control/Command or Shift,
// and "." as the decimal symbol. Look and click are true unless given.
Row row(const char* name, const QString& key, Target t, bool look = true, bool click = true)
{
    return {name, key, 10, false, true, false, false, QStringLiteral("."), t, look, click};
}

// inBase and the other helpers take the Row by value and return the changed copy, so they nest, as
// in inBase(withCommand(row(...)), 16).
Row inBase(Row r, int base)
{
    r.base = base;
    return r;
}

Row withCommand(Row r)
{
    r.command = true;
    return r;
}

Row withShift(Row r)
{
    r.shift = true;
    return r;
}

Row laptop(Row r)
{
    r.laptop = true;
    return r;
}

Row equalsTotals(Row r)
{
    r.equalIsPlus = false;
    return r;
}

Row decimalComma(Row r)
{
    r.decimal = QStringLiteral(",");
    return r;
}

class KeyRoutePress : public ::testing::TestWithParam<Row> {};

TEST_P(KeyRoutePress, PressesTheKeyOfTheTable)
{
    const Row& r = GetParam();
    KeyRoute::State s;
    s.base = r.base;
    s.laptop10Key = r.laptop;
    s.equalIsPlus = r.equalIsPlus;
    s.commandHeld = r.command;
    s.shiftHeld = r.shift;
    s.decimal = r.decimal;
    const KeyRoute::Press p = KeyRoute::press(r.key, s);
    EXPECT_EQ(int(p.target), int(r.target));
    // Look and click are compared only for keys that press something. Rows expecting None keep the
    // default true values, which are never checked.
    if (r.target != Target::None) {
        EXPECT_EQ(p.look, r.look);
        EXPECT_EQ(p.click, r.click);
    }
}

// Each row is a separate case. For example, "a" presses Inv_A only in base 16 and nothing in base
// 10. With the laptop mapping on, "m" becomes Digit0 and "0" becomes Divide.
const Row kRows[] = {
    row("zero", "0", Target::Digit0),
    row("seven", "7", Target::Digit7),
    row("nine", "9", Target::Digit9),
    inBase(row("two_in_binary", "2", Target::None), 2),
    inBase(row("one_in_binary", "1", Target::Digit1), 2),
    inBase(row("seven_in_octal", "7", Target::Digit7), 8),
    inBase(row("eight_in_octal", "8", Target::None), 8),
    inBase(row("nine_in_hex", "9", Target::Digit9), 16),
    inBase(row("a_in_hex", "a", Target::Inv_A), 16),
    inBase(row("B_in_hex", "B", Target::Per_B), 16),
    inBase(row("c_in_hex", "c", Target::Chg_C), 16),
    inBase(row("d_in_hex", "d", Target::Tax_D), 16),
    inBase(row("E_in_hex", "E", Target::SqRt_E), 16),
    inBase(row("f_in_hex", "f", Target::Sq_F), 16),
    row("a_in_decimal", "a", Target::None),
    row("c_in_decimal", "c", Target::None),
    withCommand(row("ctrl_c_copies", "c", Target::Copy, false, true)),
    inBase(withCommand(row("ctrl_c_copies_in_hex", "C", Target::Copy, false, true)), 16),
    withCommand(row("ctrl_v_pastes", "v", Target::Paste, false, true)),
    row("v_alone", "v", Target::None),
    row("t_is_tax", "t", Target::Tax_D),
    row("T_is_tax", "T", Target::Tax_D),
    inBase(row("t_in_hex", "t", Target::None), 16),
    row("percent", "%", Target::Per_B),
    inBase(row("percent_in_hex", "%", Target::None), 16),
    row("r_reciprocal", "r", Target::Inv_A),
    row("g_change", "g", Target::Chg_C),
    row("q_square", "q", Target::Sq_F),
    row("w_square_root", "w", Target::SqRt_E),
    row("point", ".", Target::Dot),
    inBase(row("point_in_hex", ".", Target::None), 16),
    row("comma_with_point_symbol", ",", Target::None),
    decimalComma(row("comma_with_comma_symbol", ",", Target::Dot)),
    decimalComma(row("point_with_comma_symbol", ".", Target::Dot)),
    row("plus", "+", Target::Plus),
    row("minus", "-", Target::Minus),
    row("times", "*", Target::Multiply),
    row("divide", "/", Target::Divide),
    withCommand(row("plus_with_ctrl_has_no_look", "+", Target::Plus, false, true)),
    row("equals_adds", "=", Target::Plus),
    equalsTotals(row("equals_totals", "=", Target::Equals)),
    row("return", ch(13), Target::Equals),
    row("enter", ch(3), Target::Equals),
    withCommand(row("return_with_ctrl", ch(13), Target::Equals, false, true)),
    row("backspace", ch(8), Target::Del),
    row("escape", ch(27), Target::AC),
    withShift(row("shift_escape", ch(27), Target::CT)),
    row("up_arrow", ch(30), Target::Feed),
    row("space", " ", Target::SWStartStop),
    row("change_sign", ch(208), Target::PosNeg),
    row("help", ch(200), Target::Help, false, false),
    row("tab", "\t", Target::None),
    row("m_without_laptop", "m", Target::None),
    laptop(row("laptop_m", "m", Target::Digit0)),
    laptop(row("laptop_j", "j", Target::Digit1)),
    laptop(row("laptop_o", "o", Target::Digit6)),
    laptop(row("laptop_zero_divides", "0", Target::Divide)),
    laptop(row("laptop_slash_adds", "/", Target::Plus)),
    laptop(row("laptop_semicolon_subtracts", ";", Target::Minus)),
    laptop(row("laptop_p_multiplies", "p", Target::Multiply)),
    laptop(row("laptop_seven", "7", Target::Digit7)),
};

// The lambda makes each row's name the test name, so names must stay unique and use only letters,
// digits and underscores, as GoogleTest requires for parameter names.
INSTANTIATE_TEST_SUITE_P(Table, KeyRoutePress, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// In base 2, press would map "7" to nothing, but release still returns Digit7. Both "d" and "t"
// release Tax_D.
TEST(KeyRouteRelease, TakesTheLookOffWithoutTestingTheBase)
{
    KeyRoute::State s;
    s.base = 2;
    EXPECT_EQ(KeyRoute::release(QStringLiteral("7"), s), QList<Target>{Target::Digit7});
    EXPECT_EQ(KeyRoute::release(QStringLiteral("d"), s), QList<Target>{Target::Tax_D});
    EXPECT_EQ(KeyRoute::release(QStringLiteral("t"), s), QList<Target>{Target::Tax_D});
}

// Release gets no Shift or "=" setting from the press here, so it returns both possible targets.
// For escape that is AC and CT, and for "=" it is Plus and Equals.
TEST(KeyRouteRelease, EscapeAndEqualsClearWhicheverKeyThePressChose)
{
    KeyRoute::State s;
    const QList<Target> escape = KeyRoute::release(QString(QChar(27)), s);
    EXPECT_TRUE(escape.contains(Target::AC));
    EXPECT_TRUE(escape.contains(Target::CT));
    const QList<Target> equals = KeyRoute::release(QStringLiteral("="), s);
    EXPECT_TRUE(equals.contains(Target::Plus));
    EXPECT_TRUE(equals.contains(Target::Equals));
}

// With laptop10Key set, release maps keys the way press does: "k" to Digit2 and "0" to Divide.
TEST(KeyRouteRelease, LaptopMappingAppliesToTheReleaseToo)
{
    KeyRoute::State s;
    s.laptop10Key = true;
    EXPECT_EQ(KeyRoute::release(QStringLiteral("k"), s), QList<Target>{Target::Digit2});
    EXPECT_EQ(KeyRoute::release(QStringLiteral("0"), s), QList<Target>{Target::Divide});
}

}   // namespace
