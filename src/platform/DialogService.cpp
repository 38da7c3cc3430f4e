#include "platform/DialogService.h"

#include "platform/ModalGroup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>

#include <algorithm>

QWidget* DialogService::ownerFor(QWidget* about)
{
    if (about)
        return about->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

bool DialogService::ownWindowFloats(const QWidget* box)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [box](const QWidget* window) {
        return window != box && window->isVisible() && !window->isMinimized() &&
               window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

void DialogService::floatAboveOwnWindows(QWidget& box)
{
    if (ownWindowFloats(&box))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

namespace {

// Every box the desktop service shows opens above the program's windows
// that float, and stays above every window of the program, whichever of
// them the user clicks while it is up.
void aboveOwnWindows(QWidget& box)
{
    DialogService::floatAboveOwnWindows(box);
    ModalGroup::ownByProgram(box);
}

// Shows a file chooser as the static QFileDialog functions do; the chosen
// file, or an empty text when cancelled.
QString chosenFile(QFileDialog& dialog)
{
    aboveOwnWindows(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

}   // namespace

int DesktopDialogService::execDialog(QDialog& dialog)
{
    aboveOwnWindows(dialog);
    return dialog.exec();
}

namespace {

// A plain message box over `owner`; with none, one that belongs to the
// program the process `running` runs, where that is known.
void showMessageBox(const QString& text, QWidget* owner, qint64 running)
{
    // On the heap: the window it opens over may be destroyed while it is up.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Abacor"), text, QMessageBox::Ok, owner);
    // With no window of the program to belong to (a notice at start-up), it
    // stands among every other program's windows: it floats, so that none
    // hides it, not even a calculator pinned above them all (the running
    // one, which a second start could not reach).
    if (!owner)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    aboveOwnWindows(*box);
    if (running != 0)
        ModalGroup::ownByProgramOf(*box, running);
    box->exec();
    delete box.data();
}

}   // namespace

void DesktopDialogService::messageBox(const QString& text, QWidget* about) { showMessageBox(text, ownerFor(about), 0); }

void DesktopDialogService::noticeAboveProgram(const QString& text, qint64 running)
{
    showMessageBox(text, nullptr, running);
}

QString DesktopDialogService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    QFileDialog dialog(ownerFor(parent), caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString DesktopDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                           const QString& filter)
{
    // A path naming a file opens its folder with the name filled in.
    QFileDialog dialog(ownerFor(parent), caption, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenFile(dialog);
}

bool DesktopDialogService::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, ownerFor(parent));
    aboveOwnWindows(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QAction* DesktopDialogService::popupMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

bool DesktopDialogService::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
