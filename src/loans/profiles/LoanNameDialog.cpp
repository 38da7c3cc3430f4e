/*
 * Builds the shared name prompt for the loan dialogs and decides what OK does with the typed name.
 * The constructor lays out the label, the capped field and the button pair at fixed places, then
 * wires the pair's Action and CancelAction signals to the two handlers. OK runs the text through
 * checkLoanName, and only an acceptable name reaches the subclass's store(), whose result picks
 * the dialog's result code.
 */
#include "loans/profiles/LoanNameDialog.h"

#include "controls/OKCancelButton.h"
#include "controls/SharedDialog.h"
#include "controls/Window_Acknowledge.h"
#include "loans/profiles/LoanProfile.h"

#include <QLabel>
#include <QLineEdit>

LoanNameDialog::LoanNameDialog(const QString& title, QWidget* parent)
    : QDialog(SharedDialog::parentFor(parent)), Label1(new QLabel(QStringLiteral("Enter name of loan"), this)),
      TextField_LoanName(new QLineEdit(this)), OKCancelButton1(new OKCancelButton(this))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setFixedSize(300, 118);
    setModal(true);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 20, 173, 20);
    TextField_LoanName->setObjectName(QStringLiteral("TextField_LoanName"));
    TextField_LoanName->setGeometry(10, 50, 280, 22);
    // The field truncates typed or pasted text at the same limit checkLoanName enforces.
    TextField_LoanName->setMaxLength(kMaxLoanNameLength);
    OKCancelButton1->setObjectName(QStringLiteral("OKCancelButton1"));
    OKCancelButton1->setGeometry(110, 76, 190, 42);
    OKCancelButton1->Event_Open();
    setTabOrder(TextField_LoanName, OKCancelButton1->LeftButton);
    TextField_LoanName->setFocus();

    connect(OKCancelButton1, &OKCancelButton::Action, this, &LoanNameDialog::OKCancelButton1_Action);
    connect(OKCancelButton1, &OKCancelButton::CancelAction, this, &LoanNameDialog::OKCancelButton1_CancelAction);
}

void LoanNameDialog::OKCancelButton1_Action()
{
    const QString name = TextField_LoanName->text();
    switch (checkLoanName(name)) {
    // An empty name shows no notice and leaves the dialog open, so OK does nothing until text is
    // entered.
    case LoanNameCheck::Empty: return;
    case LoanNameCheck::ControlCharacter:
        Window_Acknowledge::Show(QStringLiteral("Invalid Name"),
                                 QStringLiteral("A loan name cannot hold tabs, line breaks or other control "
                                                "characters.  Please change the name."),
                                 this);
        // Focus returns to the field so the name can be corrected at once while the dialog stays
        // open.
        TextField_LoanName->setFocus();
        return;
    case LoanNameCheck::TooLong:   // kept for the rule; the field itself stops at the limit
        Window_Acknowledge::Show(QStringLiteral("Invalid Name"),
                                 QStringLiteral("A loan name can hold at most %1 characters.  Please shorten the name.")
                                     .arg(kMaxLoanNameLength),
                                 this);
        TextField_LoanName->setFocus();
        return;
    case LoanNameCheck::Acceptable: break;
    }
    // A failed store still closes the dialog, as Rejected, so callers tell the two cases apart by
    // the result code.
    done(store(name) ? Accepted : Rejected);
}

void LoanNameDialog::OKCancelButton1_CancelAction() { reject(); }
