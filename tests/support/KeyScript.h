#pragma once

// One way to spell presses of the main window's keys in tests.
//
// A script is a list of tokens separated by blanks.  A token that names a
// key presses that key; any other token is typed character by character,
// each character naming a key:
//   digits "0"-"9", and "A"-"F" (the dual keys, which are also 1/x, %, Chg,
//   Tax, SqRt and Sq in base 10), "." (the point key), "+", "-", "*", "/", "="
// Names of whole tokens:
//   "AC", "DEL", "+/-" (the sign key), "1/x", "%", "Chg", "Tax", "SqRt", "Sq",
//   "MC", "MR", "M+", "M-", "CT", "FEED", "Dec", "Hex", "Bin", "Oct"
// So "AC 12.5 + 3 =" clears, types 12.5, adds 3 and totals; "1/3=" types
// 1, divide, 3, equals.  A name wins over its characters: "AC" is the clear
// key, the hex digits A and C are "A C".

#include <QList>
#include <QString>

#include <functional>

class Window_Main;
class ZQ_CalcButton;

namespace KeyScript {

// The key a whole-token name or a one-character name stands for, or nullptr.
ZQ_CalcButton* key(Window_Main& w, const QString& name);

// The keys a script presses, in order.  A character that names no key fails
// the current test and is left out.
QList<ZQ_CalcButton*> keys(Window_Main& w, const QString& script);

// Presses the script's keys one by one with `press`.
void run(Window_Main& w, const QString& script, const std::function<void(ZQ_CalcButton*)>& press);

}   // namespace KeyScript
