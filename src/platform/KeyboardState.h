#pragma once

// Where the main timer reads the Control/Meta/Shift state from.  Key
// handlers take modifiers from their key events; the timer polls this
// source, which tests can set (Seam.h; the real keyboard by default).

#include "platform/Seam.h"

#include <Qt>

class SystemKeyboardState;

class KeyboardState : public Seam<KeyboardState, SystemKeyboardState> {
public:
    virtual ~KeyboardState() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

class SystemKeyboardState : public KeyboardState {
public:
    Qt::KeyboardModifiers modifiers() const override;
};

class ManualKeyboardState : public KeyboardState {
public:
    Qt::KeyboardModifiers held = Qt::NoModifier;
    Qt::KeyboardModifiers modifiers() const override { return held; }
    static ManualKeyboardState& installNew() { return KeyboardState::installNew<ManualKeyboardState>(); }
};
