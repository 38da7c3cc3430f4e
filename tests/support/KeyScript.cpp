#include "KeyScript.h"

#include "mainwindow/shell/Window_Main.h"

#include <gtest/gtest.h>

#include <QHash>

namespace KeyScript {

ZQ_CalcButton* key(Window_Main& w, const QString& name)
{
    using W = Window_Main;
    static const QHash<QString, ZQ_CalcButton* W::*> keys = {
        {"0", &W::ZQ_CalcButton_0},        {"1", &W::ZQ_CalcButton_1},         {"2", &W::ZQ_CalcButton_2},
        {"3", &W::ZQ_CalcButton_3},        {"4", &W::ZQ_CalcButton_4},         {"5", &W::ZQ_CalcButton_5},
        {"6", &W::ZQ_CalcButton_6},        {"7", &W::ZQ_CalcButton_7},         {"8", &W::ZQ_CalcButton_8},
        {"9", &W::ZQ_CalcButton_9},        {".", &W::ZQ_CalcButton_Dot},       {"+", &W::ZQ_CalcButton_Plus},
        {"-", &W::ZQ_CalcButton_Minus},    {"*", &W::ZQ_CalcButton_Multiply},  {"/", &W::ZQ_CalcButton_Divide},
        {"=", &W::ZQ_CalcButton_Equals},   {"A", &W::ZQ_CalcButton_Inv_A},     {"B", &W::ZQ_CalcButton_Per_B},
        {"C", &W::ZQ_CalcButton_Chg_C},    {"D", &W::ZQ_CalcButton_Tax_D},     {"E", &W::ZQ_CalcButton_SqRt_E},
        {"F", &W::ZQ_CalcButton_Sq_F},     {"AC", &W::ZQ_CalcButton_AC},       {"DEL", &W::ZQ_CalcButton_Del},
        {"+/-", &W::ZQ_CalcButton_PosNeg}, {"1/x", &W::ZQ_CalcButton_Inv_A},   {"%", &W::ZQ_CalcButton_Per_B},
        {"Chg", &W::ZQ_CalcButton_Chg_C},  {"Tax", &W::ZQ_CalcButton_Tax_D},   {"SqRt", &W::ZQ_CalcButton_SqRt_E},
        {"Sq", &W::ZQ_CalcButton_Sq_F},    {"MC", &W::ZQ_CalcButton_MClear},   {"MR", &W::ZQ_CalcButton_MRecall},
        {"M+", &W::ZQ_CalcButton_MPlus},   {"M-", &W::ZQ_CalcButton_MMinus},   {"CT", &W::ZQ_CalcButton_CT},
        {"FEED", &W::ZQ_CalcButton_Feed},  {"Dec", &W::ZQ_CalcButton_Dec},     {"Hex", &W::ZQ_CalcButton_Hex},
        {"Bin", &W::ZQ_CalcButton_Bin},    {"Oct", &W::ZQ_CalcButton_Oct},
    };
    const auto it = keys.find(name);
    return it == keys.end() ? nullptr : w.*(it.value());
}

QList<ZQ_CalcButton*> keys(Window_Main& w, const QString& script)
{
    QList<ZQ_CalcButton*> pressed;
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (ZQ_CalcButton* k = key(w, token)) {
            pressed << k;
            continue;
        }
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
    for (ZQ_CalcButton* k : keys(w, script))
        press(k);
}

}  // namespace KeyScript
