// The profile list of the loan window and what is done to the stored
// profiles through it: filling the list, its selection, loading a profile
// into the inputs, the Locked box, and the Add, Rename and Remove keys.
//
// Code that sets a control's value never relies on the control's own
// signal: Qt signals nothing for a value set to what it already was, and
// the Locked box reports only clicks.  Each load therefore runs every
// follow-up (amount and rate, payment captions, the lock) itself.

#include "loans/Window_Loans.h"

#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "datefield/DatePicker.h"
#include "loans/calc/LoanCalculation.h"
#include "loans/profiles/LoanDate.h"
#include "loans/profiles/LoanProfileActions.h"
#include "loans/profiles/LoanStore.h"
#include "loans/profiles/Window_AddLoanProfile.h"
#include "loans/profiles/Window_RenameLoanProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

LoanStore loanStore() { return LoanStore(App::instance().DB); }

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

// ---- Rows and IDs ----

QList<int> Window_Loans::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < Listbox_LoanNames->count(); ++i)
        if (Listbox_LoanNames->item(i)->isSelected())
            rows << i;
    return rows;
}

QList<qint64> Window_Loans::selectedProfileIds() const
{
    QList<qint64> ids;
    for (const int row : selectedRows())
        ids << profileId(row);
    return ids;
}

int Window_Loans::currentProfileRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

qint64 Window_Loans::profileId(int row) const
{
    const QListWidgetItem* item = Listbox_LoanNames->item(row);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// ---- Filling the list and its selection ----

void Window_Loans::Listbox_LoanNames_Open() { DisplayList(); }

void Window_Loans::DisplayList()
{
    LoanStore store = loanStore();
    QList<LoanStore::Entry> entries;
    // A failed read keeps what the list shows.
    if (!LoanProfileActions::reported(store.list(entries), this))
        return;
    Listbox_LoanNames->clear();
    for (const LoanStore::Entry& entry : std::as_const(entries)) {
        auto* item = new QListWidgetItem(entry.name);
        item->setData(Qt::UserRole, entry.id);
        Listbox_LoanNames->addItem(item);
    }
    if (Listbox_LoanNames->count() > 0)
        Listbox_LoanNames->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

bool Window_Loans::keepSelection(const QList<int>& rows)
{
    if (!rows.isEmpty() || Listbox_LoanNames->count() == 0 || mLastSelection.isEmpty())
        return false;
    // The rows are put back as they were; the profile they show is still
    // the one loaded, so nothing follows from it.
    const QSignalBlocker quiet(Listbox_LoanNames);
    bool restored = false;
    for (int i = 0; i < Listbox_LoanNames->count(); ++i) {
        if (mLastSelection.contains(profileId(i))) {
            Listbox_LoanNames->item(i)->setSelected(true);
            restored = true;
        }
    }
    return restored;
}

void Window_Loans::Listbox_LoanNames_Change()
{
    const QList<int> rows = selectedRows();
    if (keepSelection(rows))
        return;
    mLastSelection = selectedProfileIds();
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        PushButton_Calculate->setEnabled(true);
        // While the window opens, its Open loads the selected profile.
        if (!IsOpen)
            return;
        DisplayLoan(profileId(rows.first()));
        return;
    }
    ZQ_CalcButton_Clear->ProcessClick();
    LoanEnabled(false);
    ZQ_Label_MonthlyPayment->setText(QStringLiteral("Multiple Loans Selected"));
    ZQ_CalcButton_Remove->setEnabled(true);
    PushButton_Calculate->setEnabled(false);
}

// ---- Loading a profile ----

void Window_Loans::DisplayLoan(qint64 id)
{
    if (id <= 0)
        return;
    LoanStore store = loanStore();
    std::optional<LoanProfile> loaded;
    if (!LoanProfileActions::reported(store.load(id, loaded), this) || !loaded)
        return;
    const LoanProfile& p = *loaded;

    CheckBox_Locked->setChecked(p.isLocked());
    TextField_AmtFinanced->setText(ZQ_Format(p.amountFinanced, false));
    TextField_AnnInterest->setText(ZQ_Format(p.interestRate, true));
    TextField_Duration->setText(LoanCalc::durationText(p.duration, symbolsInForce()));
    PopupMenu_Duration->setCurrentIndex(p.durationTypeItem());
    PopupMenu_Frequency->setCurrentIndex(p.frequencyItem());
    const QDate first = LoanDate::parse(p.firstPaymentDate, Date::now().year());
    if (first.isValid())
        DatePicker1->setDateValue(Date(first.year(), first.month(), first.day()));
    PopupMenu_Compounded->setCurrentIndex(p.compoundedItem());
    TextField_VehiclePrice->setText(ZQ_Format(p.vehiclePrice, false));
    TextField_TradeInAmount->setText(ZQ_Format(p.tradeInAmt, false));
    TextField_DownPayment->setText(ZQ_Format(p.carDownPayment, false));
    TextField_OwedOnTrade->setText(ZQ_Format(p.owedOnTrade, false));
    TextField_SalesTaxRate->setText(ZQ_Format(p.salesTaxRate, true));
    TextField_HomePrice->setText(ZQ_Format(p.homePrice, false));
    TextField_HomeDown->setText(ZQ_Format(p.homeDownPayment, false));
    TextField_HomePropTax->setText(ZQ_Format(p.propertyTax, false));
    TextField_HomeInsurance->setText(ZQ_Format(p.homeInsurance, false));
    TextField_HomePMI->setText(ZQ_Format(p.pmi, false));

    // What the controls' own signals would have done, done for every load.
    field_TextChange(TextField_AmtFinanced);
    field_TextChange(TextField_AnnInterest);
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
    const QList<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    const bool locked = CheckBox_Locked->isChecked();
    LoanEnabled(!locked);
    LoanStore store = loanStore();
    LoanProfileActions::storeLock(store, profileId(rows.first()), locked, this);
}

// ---- Add, Rename and Remove ----

void Window_Loans::ZQ_CalcButton_Add_Click() { ShowAddLoanProfile(); }

void Window_Loans::ShowAddLoanProfile()
{
    LoanStore store = loanStore();
    const std::optional<LoanStore::Entry> added = Window_AddLoanProfile::Ask(store, this);
    if (!added)
        return;
    auto* item = new QListWidgetItem(added->name);
    item->setData(Qt::UserRole, added->id);
    Listbox_LoanNames->addItem(item);
    // The new row alone is selected, which loads it.
    Listbox_LoanNames->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    Listbox_LoanNames->sortItems(Qt::AscendingOrder);
    // A Shift-click extends a selection from where the list view last
    // selected a row itself, which the selection above does not move: the
    // view selects the new row once more (it stays selected alone), so that
    // a Shift-click extends from it as from a clicked row.  The view reads
    // the keys held for that; with one held, the old start stays.
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
        Listbox_LoanNames->setCurrentIndex(Listbox_LoanNames->model()->index(Listbox_LoanNames->row(item), 0));
    Listbox_LoanNames->scrollToItem(item);
    ZQ_CalcButton_Clear->ProcessClick();
}

void Window_Loans::ZQ_CalcButton_Rename_Click()
{
    const int row = currentProfileRow();
    if (row < 0)
        return;
    QListWidgetItem* item = Listbox_LoanNames->item(row);
    LoanStore store = loanStore();
    const std::optional<QString> name = Window_RenameLoanProfile::Ask(store, profileId(row), item->text(), this);
    if (!name)
        return;
    item->setText(*name);
    Listbox_LoanNames->sortItems(Qt::AscendingOrder);
    Listbox_LoanNames->scrollToItem(item);
}

void Window_Loans::ZQ_CalcButton_Remove_Click()
{
    LoanStore store = loanStore();
    if (!LoanProfileActions::confirmAndRemove(store, selectedProfileIds(), this))
        return;
    mLastSelection.clear();
    Listbox_LoanNames->clear();
    ZQ_CalcButton_Clear->ProcessClick();
    LoanEnabled(false);
    DisplayList();
}
