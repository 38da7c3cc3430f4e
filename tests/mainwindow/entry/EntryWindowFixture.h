#pragma once

// A fresh main window on a fresh database for each test, driven through its
// real keys with QTest mouse clicks.

#include "mainwindow/shell/Window_Main.h"

#include "WindowTestKit.h"

#include <QStringList>

using WindowTestKit::control;

class EntryWindow : public WindowTest {
protected:
    void SetUp() override;

    // Clicks the key (the kit's click, past the keys' double-press guard).
    void press(ZQ_CalcButton* key) { click(key); }
    // Presses the keys of a script in the tests' key-script language
    // (KeyScript.h): "AC 12.5 + 3 =", "5 +/- DEL", "16E" (E is the square
    // root key in base 10).
    void type(const QString& script) { pressKeys(*w, script); }
    // Chooses the path of captions from the decimal-places pop-up.
    void chooseDecimals(const QString& caption);
    // Closes the window and opens a new one that starts with these symbols.
    void reopenWithSymbols(const QString& decimal, const QString& thousands);
    // Switches the base with the real base key (10, 16, 2, 8).
    void switchBase(int base);

    QString display() const { return control(w, "LCD_Main")->Text(); }
    QString tag() const { return control(w, "LCD_LastCommand")->Text(); }
    bool typing() const { return control(w, "ZQ_CalcButton_AC")->Second(); }
    // The decimals setting as the decimals pop-up checks it: 0 for floating,
    // n + 1 for n fixed places (the pop-up is shown and dismissed).
    int decimalsChoice();
    // Whether the decimals pop-up checks the switch of this name
    // ("RoundDecimal", "AutoDecimal", "DigitGrouping").
    bool decimalsSwitch(const char* name);
    // Puts a tax rate in force, as the settings window does.
    void setTaxRate(double rate);
    // The history line after one more press of "+": it notes the operand of
    // the function or tax key just used ("(4²)", "100 + 8 (Tax)").
    QString historyAfterPlus()
    {
        type("+");
        return w->findChild<ZQ_CalcButton*>(QStringLiteral("LCD_History"))->Text();
    }
    // The display read back as a number text (symbols taken out).
    QString cleaned() const;
    // A value as the display shows a result, in the current base and
    // decimals setting.
    QString displayFormOf(const BigNumber& value);
    // Tape rows written since the test began (colour tags kept).
    QStringList newTapeRows() const;
    // Renders the window into the screenshot folder as entry_<name>.
    void screenshot(const QString& name) const;

    Window_Main* w = nullptr;

private:
    int mTapeStart = 0;
};
