#include "platform/DialogService.h"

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

int DesktopDialogService::execDialog(QDialog& dialog) { return dialog.exec(); }

void DesktopDialogService::messageBox(const QString& text, QWidget* about)
{
    // On the heap: the window it opens over may be destroyed while it is up.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Abacor"), text, QMessageBox::Ok, ownerFor(about));
    box->exec();
    delete box.data();
}

QString DesktopDialogService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileName(ownerFor(parent), caption, folder, filter);
}

QString DesktopDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                           const QString& filter)
{
    return QFileDialog::getSaveFileName(ownerFor(parent), caption, suggestedPath, filter);
}

bool DesktopDialogService::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, ownerFor(parent));
    return dialog.exec() == QDialog::Accepted;
}

QAction* DesktopDialogService::popupMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

bool DesktopDialogService::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
