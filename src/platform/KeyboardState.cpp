/*
 * Reads the real keyboard's modifier state straight from the application.
 */
#include "platform/KeyboardState.h"

#include <QGuiApplication>

Qt::KeyboardModifiers SystemKeyboardState::modifiers() const { return QGuiApplication::queryKeyboardModifiers(); }
