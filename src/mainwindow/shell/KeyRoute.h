#pragma once

// Which on-screen key a typed key presses.  Pure logic: the window turns its
// key events into key text, asks press() on key-down and release() on key-up,
// and acts on the answer.
//
// Key text is the typed character, or one control character: 3 Enter,
// 8 Backspace, 13 Return, 27 Escape, 30 Up arrow, 200 help, 208 change sign.

#include <QList>
#include <QString>

namespace KeyRoute {

// clang-format off
enum class Target {
    None,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Dot, Del, AC, CT, PosNeg,
    Plus, Minus, Multiply, Divide, Equals,
    Inv_A, Per_B, Chg_C, Tax_D, SqRt_E, Sq_F,
    Feed, SWStartStop, Copy, Paste, Help,
};
// clang-format on

constexpr QChar kEnter(3);
constexpr QChar kBackspace(8);
constexpr QChar kReturn(13);
constexpr QChar kEscape(27);
constexpr QChar kUpArrow(30);
constexpr QChar kHelp(200);
constexpr QChar kChangeSign(208);

struct State {
    bool laptop10Key = false;
    bool equalIsPlus = true;
    int base = 10;
    QString decimal = QStringLiteral(".");
    bool commandHeld = false;   // Control or Command
    bool shiftHeld = false;
};

struct Press {
    Target target = Target::None;
    bool look = false;     // show the key pressed until its release
    bool click = false;    // raise the key's click
    bool refocus = true;   // give the key field the focus again afterwards
};

// Laptop ten-key mode: M J K L U I O give 0 to 6, 0 / ; P give / + - *.
QString laptopMap(const QString& key, bool laptop10Key);

Press press(const QString& key, const State& state);

// The keys whose pressed look the release of `key` takes away.  A release
// never clicks.
QList<Target> release(const QString& key, const State& state);

}   // namespace KeyRoute
