#pragma once

// The notice dialog: a message and one OK button, 408 x 126, fixed size,
// close box only.  Creating it sets Globals::Okay to false.  OK, Return,
// Escape and the close box close it.  Each notice uses a fresh dialog.
//
//     Window_Acknowledge::Show(tr("Tape is blank"), tr("There is nothing to save."), this);

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class Window_Acknowledge : public QDialog {
    Q_OBJECT
public:
    // Parented to the window `about` belongs to (SharedDialog::parentFor),
    // so it opens over it.
    explicit Window_Acknowledge(QWidget* about = nullptr);

    QLabel* const Label_Message;          // (20, 20), 360 x 66, wraps
    QPushButton* const PushButton_Okay;   // (319, 96), 80 x 22, the default button

    // Sets the title and the message (empty ones keep "Verify" and "Are you
    // Sure?") and shows the dialog modally through DialogService, over the
    // window of `about` (the main window when the notice is about none).
    static void Show(const QString& title, const QString& message, QWidget* about = nullptr);

    void PushButton_Okay_Action();
};
