/*
 * Gives the notice and question dialogs the same parent lookup, frame and message label. Their
 * constructors call setUp, and their static show functions call setTexts before running the
 * dialog.
 */
#include "controls/SharedDialog.h"

#include "platform/DialogService.h"

#include <QDialog>
#include <QLabel>

namespace SharedDialog {

QWidget* parentFor(QWidget* about) { return DialogService::ownerFor(about); }

void setUp(QDialog& dialog, QLabel& message, int messageHeight)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("Verify"));
    dialog.setFixedSize(408, 126);
    dialog.setModal(true);

    message.setObjectName(QStringLiteral("Label_Message"));
    message.setGeometry(20, 20, 360, messageHeight);
    message.setText(QStringLiteral("Are you Sure?"));
    // Plain text keeps message strings from being read as rich text.
    message.setTextFormat(Qt::PlainText);
    message.setWordWrap(true);
    message.setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void setTexts(QDialog& dialog, QLabel& message, const QString& title, const QString& text)
{
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!text.isEmpty())
        message.setText(text);
}

}   // namespace SharedDialog
