#pragma once

// The operator engine's view of the main window: its display parts, the AC
// key, the status fields, the registers, the memory and its preference, and
// the services of the other roles (formatter, base-conversion bar, tape).
// Made for one key press at a time.

#include "mainwindow/operators/OperatorEngine.h"

class Window_Main;
class ZQ_CalcButton;

class WindowOperatorHost : public Operators::OperatorHost {
public:
    explicit WindowOperatorHost(Window_Main& window) : mWindow(window) {}

    // The key of an operator.
    static ZQ_CalcButton* key(Window_Main& window, Operators::Op op);

    QString displayText() const override;
    void setDisplayText(const QString& text) override;
    bool displayError() const override;
    void showDisplayError(const QString& message) override;
    void showResult(const BigNumber& value, const QString& text) override;
    QString cleanedDisplay() const override;
    QString history() const override;
    void setHistory(const QString& text) override;
    QString lastCommand() const override;
    void setLastCommand(const QString& tag) override;
    bool ceState() const override;
    void setCeState(bool on) override;
    void setStatusItems(const QString& text) override;
    void setStatusAvg(const QString& text) override;
    void setStatusRT(const QString& text) override;
    QString format(const QString& value, int formatCode, bool grouping, bool rounding) override;
    void numberSystemBar(const BigNumber& value) override;
    void tape(const QString& line, const QString& colour) override;
    void pressOperator(Operators::Op key) override;
    BigNumber& totalValue() override;
    BigNumber& lastValue() override;
    BigNumber& runningTotal() override;
    std::int64_t& items() override;
    BigNumber& specialDisplayValue() override;
    bool& taxFlag() override;
    std::int64_t& keyAccepted(Operators::Op key) override;
    BigNumber& memory() override;
    void storeMemory(const QString& text) override;
    void setStatusMem(const QString& text) override;
    Settings settings() const override;

private:
    Window_Main& mWindow;
};
