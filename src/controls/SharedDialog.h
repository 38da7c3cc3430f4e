#pragma once

// What the two shared dialogs have in common: the fixed 408 x 126 frame with
// a close box only, the default title and message, and the window they are
// about as parent.

#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace SharedDialog {

// The window the dialogs open over: the window of `about`, else the modal
// dialog up now, else the main window (DialogService::ownerFor).
QWidget* parentFor(QWidget* about);

// Frame settings and the wrapping message label at (20, 20) of `height`.
void setUp(QDialog& dialog, QLabel& message, int messageHeight);

// Title and message before showing; an empty one keeps its default.
void setTexts(QDialog& dialog, QLabel& message, const QString& title, const QString& text);

}   // namespace SharedDialog
