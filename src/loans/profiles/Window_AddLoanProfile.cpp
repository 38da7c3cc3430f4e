/*
 * Adds a profile under a typed name: store calls LoanStore::add, reports a failure through
 * LoanProfileActions::reported, and fills mAdded only on success; Ask reads mAdded after the modal
 * run.
 */
#include "loans/profiles/Window_AddLoanProfile.h"

#include "loans/profiles/LoanProfileActions.h"
#include "platform/DialogService.h"

#include <QPointer>

Window_AddLoanProfile::Window_AddLoanProfile(LoanStore& store, QWidget* parent)
    : LoanNameDialog(QStringLiteral("Add Loan Profile"), parent), mStore(store)
{
}

std::optional<LoanStore::Entry> Window_AddLoanProfile::Ask(LoanStore& store, QWidget* parent)
{
    // On the heap, so that a window destroyed under it takes it along.
    QPointer<Window_AddLoanProfile> dialog = new Window_AddLoanProfile(store, parent);
    DialogService::instance().execDialog(*dialog);
    // The QPointer is null if the dialog was destroyed during the run, and then nothing was added.
    std::optional<LoanStore::Entry> added = dialog ? dialog->added() : std::nullopt;
    delete dialog.data();
    return added;
}

bool Window_AddLoanProfile::store(const QString& name)
{
    qint64 id = 0;
    if (!LoanProfileActions::reported(mStore.add(name, id), this))
        return false;
    mAdded = LoanStore::Entry{id, name};
    return true;
}
