// The main window's number bases: the Dec, Hex, Bin and Oct keys and the
// base-conversion bar.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/bases/BaseModes.h"
#include "mainwindow/bases/NumberSystemText.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"

void Window_Main::ZQ_CalcButton_Dec_Click(int /*x*/, int /*y*/, ZQ_CalcButton::ClickOrigin /*origin*/)
{
    SelectNumberSystem(10);
}

void Window_Main::ZQ_CalcButton_Hex_Click(int /*x*/, int /*y*/, ZQ_CalcButton::ClickOrigin /*origin*/)
{
    SelectNumberSystem(16);
}

void Window_Main::ZQ_CalcButton_Bin_Click(int /*x*/, int /*y*/, ZQ_CalcButton::ClickOrigin /*origin*/)
{
    SelectNumberSystem(2);
}

void Window_Main::ZQ_CalcButton_Oct_Click(int /*x*/, int /*y*/, ZQ_CalcButton::ClickOrigin /*origin*/)
{
    SelectNumberSystem(8);
}

void Window_Main::ShowRegisterTexts()
{
    const BaseMode& mode = BaseModes::forBase(Globals::CurrentNumberSystem);
    const auto shown = [&](const BigNumber& n, std::int64_t decimals) {
        return zq_Format(Globals::bgSTR(n, mode.base), QString(), decimals, true, true) + mode.suffix;
    };
    const Operators::Registers& r = mEngine->registers();
    if (r.nItems > 0)
        Status_Avg->setText(QStringLiteral("Avg: ") + shown(r.bgTotalValue / BigNumber(r.nItems), 5));
    if (!r.bgMem1.isZero())
        Status_Mem->setText(QStringLiteral("Mem: ") + shown(r.bgMem1, pFormat));
    if (!r.bgRunningTotal.isZero())
        Status_RT->setText(QStringLiteral("RT: ") + shown(r.bgRunningTotal, pFormat));
}

void Window_Main::SelectNumberSystem(int base)
{
    const BaseMode& mode = BaseModes::forBase(base);
    // The display is the entry, or the value a result stands for, read in
    // the old base and written in the new one (outside base 10 its
    // fraction is gone).
    const DisplaySettings from = displaySettings();
    DisplaySettings to = from;
    to.base = mode.base;
    const bool typing = display().typing();
    display().changeBase(from, to);
    Globals::CurrentNumberSystem = mode.base;

    // An entry in progress ends: the last-command tag keeps its first three
    // letters and the clear key shows "AC" again.
    if (typing)
        mEngine->setLastCommand(mEngine->lastCommand().left(3) + QLatin1Char(' '));

    // The registers stay as they are; only their texts follow the base.
    ShowRegisterTexts();

    NumberSystemBar(Globals::bgVAL(QString(), -1));

    const std::pair<ZQ_CalcButton*, int> baseKeys[] = {
        {ZQ_CalcButton_Dec, 10}, {ZQ_CalcButton_Hex, 16}, {ZQ_CalcButton_Bin, 2}, {ZQ_CalcButton_Oct, 8}};
    for (const auto& [key, keyBase] : baseKeys)
        key->setPressed(keyBase == mode.base);

    ZQ_CalcButton* const dualKeys[] = {ZQ_CalcButton_Inv_A, ZQ_CalcButton_Per_B,  ZQ_CalcButton_Chg_C,
                                       ZQ_CalcButton_Tax_D, ZQ_CalcButton_SqRt_E, ZQ_CalcButton_Sq_F};
    for (ZQ_CalcButton* key : dualKeys) {
        key->ColorBackground = QColor(QRgb(mode.dualKeyFace()));
        key->setSecond(mode.dualKeysAsDigits);
        key->setEnabled(mode.dualKeysEnabled);
    }
    ZQ_CalcButton_Dot->setEnabled(mode.dotEnabled);
    for (ZQ_CalcButton* key :
         {ZQ_CalcButton_2, ZQ_CalcButton_3, ZQ_CalcButton_4, ZQ_CalcButton_5, ZQ_CalcButton_6, ZQ_CalcButton_7})
        key->setEnabled(mode.keys2to7Enabled);
    ZQ_CalcButton_8->setEnabled(mode.keys8and9Enabled);
    ZQ_CalcButton_9->setEnabled(mode.keys8and9Enabled);

    LCD_Mode->setText(mode.tag);
    App::instance().SetPrefs(QStringLiteral("NumberSystem"), mode.preference);
}

void Window_Main::NumberSystemBar(const BigNumber& value)
{
    NumberSystemText::BarOptions options;
    options.dec = mSettings.barDec;
    options.hex = mSettings.barHex;
    options.bin = mSettings.barBin;
    options.oct = mSettings.barOct;
    options.showThousands = mShowThousands;
    options.thousands = mSettings.symbols.thousands;
    options.sciThreshold = Globals::bgResolution;
    LCD_History->setText2(NumberSystemText::bar(value, Globals::CurrentNumberSystem, options));
}
