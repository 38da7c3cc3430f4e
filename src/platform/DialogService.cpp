#include "platform/DialogService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>

int DesktopDialogService::execDialog(QDialog& dialog) { return dialog.exec(); }

void DesktopDialogService::messageBox(const QString& text)
{
    // On the heap: the window it opens over may be destroyed while it is up.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Abacor"), text, QMessageBox::Ok,
                                                QApplication::activeWindow());
    box->exec();
    delete box.data();
}

QString DesktopDialogService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DesktopDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                           const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

bool DesktopDialogService::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QAction* DesktopDialogService::popupMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

bool DesktopDialogService::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
