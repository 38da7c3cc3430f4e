#pragma once

// A Cancel button on the left and an OK button on the right, 190 x 42, for
// the foot of a dialog.  OK is the default button (Return), Cancel answers
// Escape.  The pair raises Action for OK and CancelAction for Cancel and
// never closes its window itself.  Return reaches OK where the pair sits in
// a QDialog (as on every window that holds one).

#include <QPushButton>
#include <QString>
#include <QWidget>

class OKCancelButton : public QWidget {
    Q_OBJECT
public:
    explicit OKCancelButton(QWidget* parent = nullptr);

    QPushButton* const LeftButton;    // Cancel, at (10, 10), 80 x 22
    QPushButton* const RightButton;   // OK, at (100, 10), 80 x 22

    // The captions: setting one changes its button's caption at once; the
    // getters return the text last set here.
    QString ActionButtonText() const { return mActionButtonText; }
    void setActionButtonText(const QString& s);
    QString CancelButtonText() const { return mCancelButtonText; }
    void setCancelButtonText(const QString& s);

    // Raises Open, then gives both buttons their captions and roles again.
    // The window calls it once after creating its controls.
    void Event_Open();

signals:
    void Action();
    void CancelAction();
    void Open();

private:
    void applyRoles();

    QString mActionButtonText = QStringLiteral("OK");
    QString mCancelButtonText = QStringLiteral("Cancel");
};
