#pragma once

// A dialog service for tests of which window a dialog belongs to: the
// pop-up menus are answered by script (RecordingDialogService), while the
// modal dialogs are the program's own desktop ones (the print and file
// dialogs and the plain message boxes among them), each noted and closed as
// soon as it is up, as the user's Escape would close it.  The text of each
// message box is kept in `messageBoxes` too.
//
//   auto& desktop = DialogService::installNew<ClosedDesktopDialogs>();
//   ...File > Print...
//   EXPECT_EQ(desktop.seen.first().parent, &mainWindow);
//   EXPECT_EQ(desktop.seen.first().transientParent, mainWindow.windowHandle());
//
// `whenUp`, when set, looks at each dialog once it is up, before it closes;
// a dialog it answers itself is left as it answered.  A dialog the look
// opens over the one it looks at is looked at and closed the same way.

#include "RecordingDialogService.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

class QWindow;

class ClosedDesktopDialogs : public RecordingDialogService {
public:
    struct Seen {
        QString title;
        QWidget* parent = nullptr;            // the window the dialog belongs to
        QWindow* transientParent = nullptr;   // what its native window is transient for
    };
    QList<Seen> seen;
    std::function<void(QWidget& dialog)> whenUp;

    ClosedDesktopDialogs();

    int execDialog(QDialog& dialog) override;
    void messageBox(const QString& text, QWidget* about) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                         const QString& filter) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;

private:
    template <class Show>
    auto closedWhenUp(Show show)
    {
        mCloser.start();
        auto result = show();
        mCloser.stop();
        return result;
    }

    DesktopDialogService mDesktop;
    QTimer mCloser;
    QList<QWidget*> mLookingAt;   // the dialogs `whenUp` looks at now
};
