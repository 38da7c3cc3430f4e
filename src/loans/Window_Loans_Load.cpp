// What the loan window does with the profile panel's choice: loading a
// stored profile into the inputs, several profiles chosen, and the Locked
// box.
//
// Code that sets a control's value never relies on the control's own
// signal: Qt signals nothing for a value set to what it already was, and
// the Locked box reports only clicks.  Each load therefore runs every
// follow-up (amount and rate, payment captions, the lock) itself.

#include "loans/Window_Loans.h"

#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "loans/LoanProfilePanel.h"
#include "loans/profiles/LoanProfileActions.h"
#include "loans/profiles/LoanStore.h"

#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// Sets SilentCalculate back when the calculation ends, however it ends.
class SilentReset {
public:
    explicit SilentReset(bool& flag) : mFlag(flag) {}
    ~SilentReset() { mFlag = false; }
    SilentReset(const SilentReset&) = delete;
    SilentReset& operator=(const SilentReset&) = delete;

private:
    bool& mFlag;
};

}   // namespace

// ---- The panel's choice ----

void Window_Loans::profileChosen(qint64 id)
{
    PushButton_Calculate->setEnabled(true);
    // While the window opens, its Open loads the selected profile.
    if (!IsOpen)
        return;
    DisplayLoan(id);
}

void Window_Loans::severalChosen()
{
    ZQ_CalcButton_Clear->ProcessClick();
    LoanEnabled(false);
    ZQ_Label_MonthlyPayment->setText(QStringLiteral("Multiple Loans Selected"));
    PushButton_Calculate->setEnabled(false);
}

// ---- Loading a profile ----

void Window_Loans::DisplayLoan(qint64 id)
{
    if (id <= 0)
        return;
    LoanStore store(App::instance().DB);
    std::optional<LoanProfile> loaded;
    if (!LoanProfileActions::reported(store.load(id, loaded), this) || !loaded)
        return;
    const LoanProfile& p = *loaded;

    mForm->showProfile(p);
    // What the controls' own signals would have done, done for every load.
    PopupMenu_Frequency_Change();
    CheckBox_Locked_Action();

    // Shows the results without saving the profile or writing the tape.  A
    // profile that cannot be calculated loads with its results empty and
    // without a notice, wherever the load comes from: the window opening, a
    // click in the list, an import refilling the list.
    SilentCalculate = true;
    const SilentReset reset(SilentCalculate);
    const QScopedValueRollback<bool> loading(mLoadingProfile, true);
    PushButton_Calculate->click();
}

// ---- The lock ----

void Window_Loans::CheckBox_Locked_Action()
{
    if (mProfiles->selectedRows().size() != 1)
        return;
    const bool locked = mForm->locked();
    LoanEnabled(!locked);
    mProfiles->storeLock(locked);
}
