/*
 * Runs the store's lock and remove calls and turns each failed DatabaseOutcome into the error
 * notice through reported.
 */
#include "loans/profiles/LoanProfileActions.h"

#include "controls/Window_Acknowledge.h"
#include "controls/Window_Verify.h"

namespace LoanProfileActions {

bool reported(const DatabaseOutcome& outcome, QWidget* about)
{
    if (!outcome)
        Window_Acknowledge::Show(DatabaseOutcome::title(), outcome.notice, about);
    return outcome.ok;
}

bool storeLock(LoanStore& store, qint64 id, bool locked, QWidget* about)
{
    return reported(store.setLocked(id, locked), about);
}

bool confirmAndRemove(LoanStore& store, const QList<qint64>& ids, QWidget* about)
{
    if (ids.isEmpty())
        return false;
    const QString question = QStringLiteral("Are you sure you wish to delete the %1 selected loan(s)?").arg(ids.size());
    if (!Window_Verify::Ask(QStringLiteral("Delete Loan Profile"), question, about))
        return false;
    // Each removal's outcome is reported but does not affect the return value, so true means the
    // user confirmed, not that every delete succeeded.
    for (const qint64 id : ids)
        reported(store.remove(id), about);
    return true;
}

}   // namespace LoanProfileActions
