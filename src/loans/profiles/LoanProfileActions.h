#pragma once

// The profile actions of the loan window that need no more of it than the
// IDs of the selected profiles: each runs its statements through the store
// and reports a failure in the "Database Error" notice.  The notices and the
// question open over the window of `about` (the loan window, or a dialog of
// it).
//
//     // Locked box changed, exactly one profile selected:
//     LoanProfileActions::storeLock(store, id, CheckBox_Locked->isChecked(), this);
//     // Remove key, the selected IDs from the top of the list down:
//     if (LoanProfileActions::confirmAndRemove(store, ids, this)) { ...clear, disable, DisplayList... }

#include "loans/profiles/LoanStore.h"

#include <QList>

class QWidget;

namespace LoanProfileActions {

// Shows the "Database Error" notice with the outcome's text when it
// failed; true when it went through.
bool reported(const DatabaseOutcome& outcome, QWidget* about = nullptr);

// Stores the lock flag of one profile (1 or 0); a failure is reported and
// the flag keeps its stored value.
bool storeLock(LoanStore& store, qint64 id, bool locked, QWidget* about = nullptr);

// Asks "Are you sure you wish to delete the <n> selected loan(s)?" under
// "Delete Loan Profile"; on OK deletes each profile by itself, in the
// given order, reporting each failure and going on with the next.  False
// when there was nothing to delete or the user cancelled: nothing changed.
bool confirmAndRemove(LoanStore& store, const QList<qint64>& ids, QWidget* about = nullptr);

}   // namespace LoanProfileActions
