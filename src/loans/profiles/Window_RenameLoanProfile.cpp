/*
 * Renames one profile. The name field starts with the current name and selects all of it at
 * construction and again on every focus-in seen by the event filter. store runs LoanStore::rename,
 * shows a failure's notice in a plain message box and then returns false, and fills mRenamed only
 * on success.
 */
#include "loans/profiles/Window_RenameLoanProfile.h"

#include "platform/DialogService.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

Window_RenameLoanProfile::Window_RenameLoanProfile(LoanStore& store, qint64 id, const QString& currentName,
                                                   QWidget* parent)
    : LoanNameDialog(QStringLiteral("Rename Loan Profile"), parent), mStore(store), mId(id)
{
    TextField_LoanName->setText(currentName);
    TextField_LoanName->installEventFilter(this);
    // Selects the text at once as well, since the field may already have focus before any focus-in
    // event arrives.
    TextField_LoanName_GotFocus();
}

std::optional<QString> Window_RenameLoanProfile::Ask(LoanStore& store, qint64 id, const QString& currentName,
                                                     QWidget* parent)
{
    QPointer<Window_RenameLoanProfile> dialog = new Window_RenameLoanProfile(store, id, currentName, parent);
    DialogService::instance().execDialog(*dialog);
    // If the dialog was destroyed during the run, the QPointer is null and there is no new name.
    std::optional<QString> renamed = dialog ? dialog->renamed() : std::nullopt;
    delete dialog.data();
    return renamed;
}

void Window_RenameLoanProfile::TextField_LoanName_GotFocus() { TextField_LoanName->selectAll(); }

bool Window_RenameLoanProfile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TextField_LoanName && event->type() == QEvent::FocusIn)
        TextField_LoanName_GotFocus();
    // Every event, focus-in included, still goes on to the base filter, so this only adds the
    // selection.
    return LoanNameDialog::eventFilter(watched, event);
}

bool Window_RenameLoanProfile::store(const QString& name)
{
    const DatabaseOutcome outcome = mStore.rename(mId, name);
    if (!outcome) {
        DialogService::instance().messageBox(outcome.notice, this);
        return false;
    }
    mRenamed = name;
    return true;
}
