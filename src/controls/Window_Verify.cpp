/*
 * Builds the OK/Cancel question on the shared frame. Ask creates the dialog, fills in its texts,
 * runs it modally through DialogService, deletes it and reports whether it was accepted.
 * Globals::Okay is reset by the constructor and set by the two button handlers.
 */
#include "controls/Window_Verify.h"

#include "app/Globals.h"
#include "controls/OKCancelButton.h"
#include "controls/SharedDialog.h"
#include "platform/DialogService.h"

#include <QLabel>
#include <QPointer>

Window_Verify::Window_Verify(QWidget* about)
    : QDialog(SharedDialog::parentFor(about)), Label_Message(new QLabel(this)),
      OKCancelButton1(new OKCancelButton(this))
{
    SharedDialog::setUp(*this, *Label_Message, 50);
    OKCancelButton1->setObjectName(QStringLiteral("OKCancelButton1"));
    OKCancelButton1->setGeometry(218, 84, 190, 42);
    OKCancelButton1->setActionButtonText(QStringLiteral("OK"));
    OKCancelButton1->setCancelButtonText(QStringLiteral("Cancel"));
    connect(OKCancelButton1, &OKCancelButton::Action, this, &Window_Verify::OKCancelButton1_Action);
    connect(OKCancelButton1, &OKCancelButton::CancelAction, this, &Window_Verify::OKCancelButton1_CancelAction);
    OKCancelButton1->Event_Open();
    Globals::Okay = false;
}

bool Window_Verify::Ask(const QString& title, const QString& message, QWidget* about)
{
    // Made on the heap: should the window it opens over be destroyed while
    // the question is up, the dialog goes with it and is not destroyed twice.
    QPointer<Window_Verify> dialog = new Window_Verify(about);
    SharedDialog::setTexts(*dialog, *dialog->Label_Message, title, message);
    // The close box rejects the dialog, so it counts as not confirmed.
    const bool confirmed = DialogService::instance().execDialog(*dialog) == QDialog::Accepted;
    // The QPointer is null when the dialog died with its parent, and deleting null does nothing.
    delete dialog.data();
    return confirmed;
}

void Window_Verify::OKCancelButton1_Action()
{
    // Okay is set before accept, so it already holds true when execDialog returns.
    Globals::Okay = true;
    accept();
}

void Window_Verify::OKCancelButton1_CancelAction()
{
    Globals::Okay = false;
    reject();
}
