#pragma once

// Types `text` into `widget` one key press per character, as a keyboard
// would, including characters that QTest cannot name as keys ("€", "₹").

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void typeCharacters(QWidget* widget, const QString& text)
{
    for (char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}
