#pragma once

// What every other part of the program needs of the main window, in one
// narrow interface: the display and the tape, the floating (pinned) state,
// the loan print preferences, the settings the settings window edits, the
// update check, and the window to open side windows above.  The main
// window implements it; side windows and the logic layer reach the main
// window only through it, so none of them includes a main-window header.
//
// Two ways in:
//  * instance(): the main window that is open, else the provider's (which
//    may build one).  Side windows use it.
//  * existing() / floating(): never builds a window.
// The number and tape helpers of Globals ask the provider on each use, so a
// test can put a small fake in place of the whole window.

#include "app/NumberText.h"
#include "app/ProgramSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

class BigNumber;
class QWidget;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // ---- The display and the tape ----
    virtual QString displayText() = 0;                          // LCD_Main's text
    virtual void appendTapeRows(const QStringList& rows) = 0;   // add rows, scroll to the newest
    // The symbols, base and floating places the display uses now.
    virtual NumberContext numberContext() = 0;
    // The display formatter with the window's other settings and `context`.
    virtual QString zq_Format(const QString& value, const QString& key, int places, bool group, bool round,
                              const NumberContext& context) = 0;
    // The value the display stands for (a result shown rounded is the
    // whole result), and showing such a value again in the symbols in
    // force, on the display and on the conversion bar.
    virtual BigNumber shownNumber() = 0;
    virtual void showNumber(const BigNumber& value) = 0;

    // ---- The floating (pinned) state ----
    // True while the floating-window key is pressed.
    virtual bool floats() = 0;

    // ---- Preferences the side windows read ----
    virtual bool printsSchedule() = 0;   // amortization schedule in the loan printout
    virtual bool printsCharts() = 0;     // charts in the loan printout
    // The settings the settings window edits, as the running program holds
    // them, and applying a new set (the main window's looks follow).
    virtual ProgramSettings settingsInForce() = 0;
    virtual void applySettings(const ProgramSettings& settings, bool takeDecimalCaption) = 0;

    // ---- Actions ----
    // The online update check; `showMessages` reports every outcome.
    virtual void CheckForUpdate(bool showMessages) = 0;
    // The main window as the parent of a side window.
    virtual QWidget* widget() = 0;

    // ---- Finding the main window ----
    static MainWindowLink& instance();
    static MainWindowLink* existing();
    // Whether the main window floats; false (and nothing is built) when
    // there is none.
    static bool floating();
    // The main window registers itself as it is built and unregisters as it
    // goes.
    static void setExisting(MainWindowLink* window);
    static void clearExisting(MainWindowLink* window);
    // How to reach the main window when none is registered (the program
    // builds one); asked on each use.  Throws std::logic_error when unset.
    static void setProvider(std::function<MainWindowLink&()> provider);
    static MainWindowLink& provided();
};
