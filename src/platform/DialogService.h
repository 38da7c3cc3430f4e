#pragma once

// Every modal interaction of the program goes through one DialogService:
// modal dialogs, plain message boxes, file choosers, the print dialog, pop-up
// menus and opening a URL.  The program uses DesktopDialogService; tests
// install ScriptedDialogService (Seam.h) so that no test ever blocks in
// exec().

#include "platform/Seam.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class DesktopDialogService;
class QAction;
class QDialog;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

class DialogService : public Seam<DialogService, DesktopDialogService> {
public:
    virtual ~DialogService() = default;

    // The window a dialog about `about` belongs to, so that the window
    // system keeps it above that window (an always-on-top window hides a
    // dialog not attached to it): `about`'s own window; with none, the modal
    // dialog up now, else the program's main window (its QMainWindow).  The
    // window system's "active window" is never asked: there is none for a
    // moment after a window's native window was made anew (the pin does
    // that).  nullptr only when no window is open.
    static QWidget* ownerFor(QWidget* about);

    // Whether a shown window of the program other than `box` floats.  Side
    // windows keep the level they opened with, so one may float while the
    // main window, unpinned since, does not.
    static bool ownWindowFloats(const QWidget* box);
    // Gives `box`, not yet shown, the floating level when ownWindowFloats:
    // a box at the normal level would open beneath the floating window,
    // out of sight, while its modality holds every window of the program.
    // The desktop service does this for every box it shows; the date
    // field's pop-up does it too.
    static void floatAboveOwnWindows(QWidget& box);

    // Shows `dialog` modally and returns its result code (QDialog::Accepted
    // or QDialog::Rejected); the desktop service floats it first as
    // floatAboveOwnWindows says and makes it a dialog of the whole program
    // (ModalGroup), as it does every box below.  Window_Verify,
    // Window_Acknowledge, the settings, about and update windows all come
    // through here.
    virtual int execDialog(QDialog& dialog) = 0;

    // A plain modal message box with one OK button (start-up and preference
    // store failures), over ownerFor(about); with no window to go over, the
    // desktop service floats it above every window.
    virtual void messageBox(const QString& text, QWidget* about) = 0;
    // The notice of a start that cannot reach the Abacor that runs, the
    // process `running` (0 when it is not known): a plain message box with
    // no window of its own, which floats above every window; the desktop
    // service also keeps it above each window of that program on this
    // display, whichever the user clicks, until it is answered
    // (ModalGroup::ownByProgramOf).  Otherwise it is messageBox(text,
    // nullptr).
    virtual void noticeAboveProgram(const QString& text, qint64 running)
    {
        Q_UNUSED(running);
        messageBox(text, nullptr);
    }

    // File choosers over ownerFor(parent); an empty result means the user
    // cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                 const QString& filter) = 0;

    // The print dialog for `printer`, over ownerFor(parent); false when
    // cancelled.
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;

    // Pops `menu` up at `globalPos` and returns the chosen action, or nullptr.
    virtual QAction* popupMenu(QMenu& menu, const QPoint& globalPos) = 0;

    // Opens `url` with the desktop's handler; false when it could not.
    virtual bool openUrl(const QUrl& url) = 0;
};

class DesktopDialogService : public DialogService {
public:
    int execDialog(QDialog& dialog) override;
    void messageBox(const QString& text, QWidget* about) override;
    void noticeAboveProgram(const QString& text, qint64 running) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                         const QString& filter) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    QAction* popupMenu(QMenu& menu, const QPoint& globalPos) override;
    bool openUrl(const QUrl& url) override;
};
