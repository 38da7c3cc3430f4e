#pragma once

// The confirmation dialog: a message and the OK/Cancel pair, 408 x 126,
// fixed size, close box only.  Creating it sets Globals::Okay to false; OK
// (click or Return) sets it true and closes, Cancel (click or Escape) and
// the close box leave it false.  Each question uses a fresh dialog.
//
//     if (Window_Verify::Ask(tr("Clear Tape"), tr("Clear tape history?"), this))
//         ...

#include <QDialog>
#include <QString>

class OKCancelButton;
class QLabel;

class Window_Verify : public QDialog {
    Q_OBJECT
public:
    // Parented to the window `about` belongs to (SharedDialog::parentFor),
    // so it opens over it.
    explicit Window_Verify(QWidget* about = nullptr);

    QLabel* const Label_Message;             // (20, 20), 360 x 50, wraps
    OKCancelButton* const OKCancelButton1;   // (218, 84), 190 x 42

    // Sets the title and the message (empty ones keep "Verify" and "Are you
    // Sure?"), shows the dialog modally through DialogService over the
    // window of `about` (the main window when the question is about none)
    // and returns whether the user chose OK (Globals::Okay holds the same
    // answer).
    static bool Ask(const QString& title, const QString& message, QWidget* about = nullptr);

    void OKCancelButton1_Action();
    void OKCancelButton1_CancelAction();
};
