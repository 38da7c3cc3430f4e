#pragma once

// Where the main timer reads the Control/Meta/Shift state from.  Key
// handlers take modifiers from their key events; the timer polls this
// source, which tests can set.

#include <Qt>

#include <memory>

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    static KeyboardState& instance();
    static void install(std::unique_ptr<KeyboardState> state);   // nullptr: the real keyboard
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
    static ManualKeyboardState& installNew();
};
