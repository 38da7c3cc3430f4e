/*
 * Every override reads or writes only the public fields, so a test sets state by assigning them
 * and checks effects by reading them back.
 */
#pragma once

// A stand-in for the main window behind MainWindowLink: plain values a test
// sets and reads, no window.  Tests override what they need.

#include "app/MainWindowLink.h"
#include "platform/BigNumber.h"
#include "app/ProgramSettings.h"

class FakeMainWindow : public MainWindowLink {
public:
    QString display = QStringLiteral("0");
    QStringList tape;
    bool floating = false;
    ProgramSettings settings;
    int updateChecks = 0;

    QString displayText() override { return display; }
    void appendTapeRows(const QStringList& rows) override { tape << rows; }
    NumberContext numberContext() override { return {settings.numberSymbols(), 10, settings.flDecimalPlaces}; }
    // The value comes back untouched, with all formatting arguments ignored, so tests see raw
    // values.
    QString zq_Format(const QString& value, const QString&, int, bool, bool, const NumberContext&) override
    {
        return value;
    }
    // `display` is parsed on each call, so showNumber followed by shownNumber round-trips through
    // its text form.
    BigNumber shownNumber() override { return BigNumber::fromString(display); }
    void showNumber(const BigNumber& value) override { display = value.toString(); }
    bool floats() override { return floating; }
    bool printsSchedule() override { return settings.printSchedule; }
    bool printsCharts() override { return settings.printCharts; }
    ProgramSettings settingsInForce() override { return settings; }
    // The whole settings value is replaced, and the flag is ignored.
    void applySettings(const ProgramSettings& s, bool) override { settings = s; }
    // It only counts calls, so a test can check how many update checks were asked for.
    void CheckForUpdate(bool) override { ++updateChecks; }
    QWidget* widget() override { return nullptr; }
};
