/*
 * Each desktop dialog call runs inside closedWhenUp, which keeps a 10 ms timer going only while
 * the dialog is showing. The timer fires inside the dialog's own modal event loop. It notes the
 * active modal widget, lets `whenUp` look at it, and then rejects or closes it. `mLookingAt` holds
 * the dialogs under a look, so a tick inside the look's event loop passes them by and handles only
 * a dialog opened over them.
 */
#include "ClosedDesktopDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

ClosedDesktopDialogs::ClosedDesktopDialogs()
{
    mCloser.setInterval(10);
    QObject::connect(&mCloser, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // Without this check, the tick that fires during a look would close the very dialog being
        // looked at.
        if (!modal || mLookingAt.contains(modal))
            return;
        seen << Seen{modal->windowTitle(), modal->parentWidget() ? modal->parentWidget()->window() : nullptr,
                     modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr};
        // The look may run the event loop, where this timer comes again: for
        // a dialog the look opens over this one, not for this one.
        if (whenUp) {
            // The look may destroy the dialog, and the QPointer then turns null instead of
            // dangling.
            const QPointer<QWidget> guard = modal;
            mLookingAt << modal;
            whenUp(*modal);
            mLookingAt.removeOne(modal);
            if (!guard || !guard->isVisible())
                return;   // the look answered it
        }
        // A QDialog is rejected, as Escape would, so exec returns Rejected. Any other modal widget
        // is only closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
}

int ClosedDesktopDialogs::execDialog(QDialog& dialog)
{
    return closedWhenUp([&] { return mDesktop.execDialog(dialog); });
}

void ClosedDesktopDialogs::messageBox(const QString& text, QWidget* about)
{
    // The text is kept before the box shows, so it is recorded even when the box closes at once.
    messageBoxes << text;
    closedWhenUp([&] {
        mDesktop.messageBox(text, about);
        return true;
    });
}

QString ClosedDesktopDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return closedWhenUp([&] { return mDesktop.openFileName(parent, caption, folder, filter); });
}

QString ClosedDesktopDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                           const QString& filter)
{
    return closedWhenUp([&] { return mDesktop.saveFileName(parent, caption, suggestedPath, filter); });
}

bool ClosedDesktopDialogs::printDialog(QPrinter& printer, QWidget* parent)
{
    return closedWhenUp([&] { return mDesktop.printDialog(printer, parent); });
}
