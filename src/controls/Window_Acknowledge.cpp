#include "controls/Window_Acknowledge.h"

#include "app/Globals.h"
#include "controls/SharedDialog.h"
#include "platform/DialogService.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

Window_Acknowledge::Window_Acknowledge(QWidget* about)
    : QDialog(SharedDialog::parentFor(about)), Label_Message(new QLabel(this)),
      PushButton_Okay(new QPushButton(QStringLiteral("OK"), this))
{
    SharedDialog::setUp(*this, *Label_Message, 66);
    PushButton_Okay->setObjectName(QStringLiteral("PushButton_Okay"));
    PushButton_Okay->setGeometry(319, 96, 80, 22);
    PushButton_Okay->setAutoDefault(false);
    PushButton_Okay->setDefault(true);
    connect(PushButton_Okay, &QPushButton::clicked, this, &Window_Acknowledge::PushButton_Okay_Action);
    Globals::Okay = false;
}

void Window_Acknowledge::Show(const QString& title, const QString& message, QWidget* about)
{
    // Made on the heap: should the window it opens over be destroyed while
    // the notice is up, the dialog goes with it and is not destroyed twice.
    QPointer<Window_Acknowledge> dialog = new Window_Acknowledge(about);
    SharedDialog::setTexts(*dialog, *dialog->Label_Message, title, message);
    DialogService::instance().execDialog(*dialog);
    delete dialog.data();
}

void Window_Acknowledge::PushButton_Okay_Action() { accept(); }
