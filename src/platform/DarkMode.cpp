/*
 * Reads the application palette afresh on each call, so answers follow palette changes.
 */
#include "platform/DarkMode.h"

#include <QGuiApplication>
#include <QPalette>

// QColor lightness runs 0 to 255, so a window colour of exactly 128 counts as light.
bool IsDarkMode() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }
