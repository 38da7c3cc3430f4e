#pragma once

// The operator engine's view of the main window: its display and the typing
// state behind the AC key (the window's EntryDisplay, which it draws),
// the fields that show the engine's state (history, last command, status
// bar), the memory's preference, the settings, and the services of the
// other roles (formatter, base-conversion bar, tape).  The window holds one
// for the life of its engine.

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
    void showNegated(const QString& text) override;
    QString cleanedDisplay() const override;
    bool ceState() const override;
    void setCeState(bool on) override;
    void showHistory(const QString& text) override;
    void showLastCommand(const QString& tag) override;
    void setStatusItems(const QString& text) override;
    void setStatusAvg(const QString& text) override;
    void setStatusRT(const QString& text) override;
    void setStatusMem(const QString& text) override;
    void storeMemory(const QString& text) override;
    QString format(const QString& value, int formatCode, bool grouping, bool rounding) override;
    void numberSystemBar(const BigNumber& value) override;
    void tape(const QString& line, const QString& colour) override;
    void pressOperator(Operators::Op key) override;
    Settings settings() const override;

private:
    Window_Main& mWindow;
};
