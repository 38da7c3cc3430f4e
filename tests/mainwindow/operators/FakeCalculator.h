#pragma once

// A calculator without a window: the operator engine on plain registers and
// texts, the real display formatter, and a small stand-in for digit entry.
// Keys are typed as a script of blank-separated tokens:
//   "12.5"  digits and the point, typed one by one
//   "+" "-" "*" "/" "="  the operator and equals keys
//   "AC" "+/-"  the clear and sign keys
//   "%" "1/x" "SqRt" "Sq" "Tax" "Chg"  the function, tax and change keys
//   "MC" "MR" "M+" "M-"  the memory keys
// (the names of tests/support/KeyScript.h).

#include "mainwindow/entry/DisplayFormatter.h"
#include "mainwindow/operators/OperatorEngine.h"

#include <QStringList>

class FakeCalculator : public Operators::OperatorHost {
public:
    // Runs a script of keys; every key is a user press at `nowMicros`,
    // which advances 1 s per key so the key guard never drops one.
    void run(const QString& script);
    void typeKey(const QString& key);
    void pressOperator(Operators::Op op, bool fromUser);

    // The engine's registers.
    const Operators::Registers& registers() const { return engine.registers(); }

    // State as the window would show it.
    QString display = QStringLiteral("0");
    QString errorMessage;
    QString historyText;
    QString lastCommandText;
    bool ce = false;
    QString statusItems = QStringLiteral("Items: 0");
    QString statusAvg = QStringLiteral("Avg: 0");
    QString statusRT = QStringLiteral("RT: 0");
    QStringList rows;
    QString statusMem = QStringLiteral("Mem: 0");
    QString storedMem;   // the memory's stored text
    std::int64_t nowMicros = 1'000'000'000;
    Settings keySettings;
    DisplaySettings formatSettings;
    int barCalls = 0;
    BigNumber shownValue;   // what the last shown result stands for

    // OperatorHost
    QString displayText() const override { return display; }
    void setDisplayText(const QString& text) override;
    bool displayError() const override { return !errorMessage.isEmpty() && display == errorMessage; }
    void showDisplayError(const QString& message) override;
    void showResult(const BigNumber& value, const QString& text) override
    {
        setDisplayText(text);
        shownValue = value;
    }
    QString cleanedDisplay() const override;
    bool ceState() const override { return ce; }
    void setCeState(bool on) override { ce = on; }
    void showHistory(const QString& text) override { historyText = text; }
    void showLastCommand(const QString& tag) override { lastCommandText = tag; }
    void setStatusItems(const QString& text) override { statusItems = text; }
    void setStatusAvg(const QString& text) override { statusAvg = text; }
    void setStatusRT(const QString& text) override { statusRT = text; }
    void setStatusMem(const QString& text) override { statusMem = text; }
    void storeMemory(const QString& text) override { storedMem = text; }
    QString format(const QString& value, int formatCode, bool grouping, bool rounding) override;
    void numberSystemBar(const BigNumber&) override { ++barCalls; }
    void tape(const QString& line, const QString& colour) override;
    void pressOperator(Operators::Op key) override { pressOperator(key, false); }
    Settings settings() const override { return keySettings; }

    Operators::OperatorEngine engine{*this};
};
