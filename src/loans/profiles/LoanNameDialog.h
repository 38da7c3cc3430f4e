#pragma once

// What the add-profile and rename-profile dialogs share: a movable modal
// dialog of 300 x 118 with a close box only, the prompt "Enter name of
// loan", the name field and the OK/Cancel pair.  OK with an empty name does
// nothing; a name holding a control character (Tab, a line end, ...) is
// refused with a notice; any other name, blanks only included, is handed
// to store(), which writes it and closes the dialog.  Cancel, Escape and
// the close box close it without writing.

#include <QDialog>
#include <QString>

class OKCancelButton;
class QLabel;
class QLineEdit;

class LoanNameDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* const Label1;                    // (10, 20), 173 x 20
    QLineEdit* const TextField_LoanName;     // (10, 50), 280 x 22
    OKCancelButton* const OKCancelButton1;   // (110, 76), 190 x 42

    void OKCancelButton1_Action();
    void OKCancelButton1_CancelAction();

protected:
    LoanNameDialog(const QString& title, QWidget* parent);
    // Writes the accepted name and says whether it was stored; the dialog
    // closes afterwards either way (accepted only when it was).
    virtual bool store(const QString& name) = 0;
};
