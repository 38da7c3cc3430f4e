/*
 * Turns a blank-separated script into the main window's key widgets and presses them. run asks
 * keys for the list. keys asks key for each whole token and, failing that, for each of the token's
 * characters. key maps a name through a fixed table to an object name and looks that up in the
 * window passed in. Only the table is kept between calls, so the keys found always belong to the
 * given window.
 */
#include "KeyScript.h"

#include "WindowTestKit.h"
#include "mainwindow/shell/Window_Main.h"

#include <gtest/gtest.h>

#include <QHash>

namespace KeyScript {

ZQ_CalcButton* key(Window_Main& w, const QString& name)
{
    // Key names to the keys' object names.
    static const QHash<QString, const char*> keys = {
        {"0", "ZQ_CalcButton_0"},        {"1", "ZQ_CalcButton_1"},        {"2", "ZQ_CalcButton_2"},
        {"3", "ZQ_CalcButton_3"},        {"4", "ZQ_CalcButton_4"},        {"5", "ZQ_CalcButton_5"},
        {"6", "ZQ_CalcButton_6"},        {"7", "ZQ_CalcButton_7"},        {"8", "ZQ_CalcButton_8"},
        {"9", "ZQ_CalcButton_9"},        {".", "ZQ_CalcButton_Dot"},      {"+", "ZQ_CalcButton_Plus"},
        {"-", "ZQ_CalcButton_Minus"},    {"*", "ZQ_CalcButton_Multiply"}, {"/", "ZQ_CalcButton_Divide"},
        {"=", "ZQ_CalcButton_Equals"},   {"A", "ZQ_CalcButton_Inv_A"},    {"B", "ZQ_CalcButton_Per_B"},
        {"C", "ZQ_CalcButton_Chg_C"},    {"D", "ZQ_CalcButton_Tax_D"},    {"E", "ZQ_CalcButton_SqRt_E"},
        {"F", "ZQ_CalcButton_Sq_F"},     {"AC", "ZQ_CalcButton_AC"},      {"DEL", "ZQ_CalcButton_Del"},
        {"+/-", "ZQ_CalcButton_PosNeg"}, {"1/x", "ZQ_CalcButton_Inv_A"},  {"%", "ZQ_CalcButton_Per_B"},
        {"Chg", "ZQ_CalcButton_Chg_C"},  {"Tax", "ZQ_CalcButton_Tax_D"},  {"SqRt", "ZQ_CalcButton_SqRt_E"},
        {"Sq", "ZQ_CalcButton_Sq_F"},    {"MC", "ZQ_CalcButton_MClear"},  {"MR", "ZQ_CalcButton_MRecall"},
        {"M+", "ZQ_CalcButton_MPlus"},   {"M-", "ZQ_CalcButton_MMinus"},  {"CT", "ZQ_CalcButton_CT"},
        {"FEED", "ZQ_CalcButton_Feed"},  {"Dec", "ZQ_CalcButton_Dec"},    {"Hex", "ZQ_CalcButton_Hex"},
        {"Bin", "ZQ_CalcButton_Bin"},    {"Oct", "ZQ_CalcButton_Oct"},
    };
    // A name missing from the table gives nullptr without failing the test, which lets keys fall
    // back to splitting the token into characters.
    const auto it = keys.find(name);
    return it == keys.end() ? nullptr : WindowTestKit::control(&w, it.value());
}

QList<ZQ_CalcButton*> keys(Window_Main& w, const QString& script)
{
    QList<ZQ_CalcButton*> pressed;
    // SkipEmptyParts lets runs of blanks separate tokens without making empty tokens, so "AC  1"
    // is two tokens.
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The whole token is tried as a name first, so "AC" is the clear key and never A followed
        // by C.
        if (ZQ_CalcButton* k = key(w, token)) {
            pressed << k;
            continue;
        }
        // Otherwise each character is looked up alone: "12.5" gives 1, 2, point, 5. A character
        // with no key fails the test, but the loop goes on, so the rest of the script is still
        // collected.
        for (const QChar c : token) {
            if (ZQ_CalcButton* k = key(w, QString(c)))
                pressed << k;
            else
                ADD_FAILURE() << "no key for \"" << QString(c).toStdString() << "\" in \"" << script.toStdString()
                              << "\"";
        }
    }
    return pressed;
}

void run(Window_Main& w, const QString& script, const std::function<void(ZQ_CalcButton*)>& press)
{
    // The whole list is built before the first press, so an unknown character is reported before
    // any key is pressed.
    for (ZQ_CalcButton* k : keys(w, script))
        press(k);
}

}   // namespace KeyScript
