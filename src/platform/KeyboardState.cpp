#include "platform/KeyboardState.h"

#include <QGuiApplication>

namespace {
std::unique_ptr<KeyboardState>& slot()
{
    static std::unique_ptr<KeyboardState> state = std::make_unique<SystemKeyboardState>();
    return state;
}
}   // namespace

KeyboardState& KeyboardState::instance() { return *slot(); }

void KeyboardState::install(std::unique_ptr<KeyboardState> state)
{
    slot() = state ? std::move(state) : std::make_unique<SystemKeyboardState>();
}

Qt::KeyboardModifiers SystemKeyboardState::modifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

ManualKeyboardState& ManualKeyboardState::installNew()
{
    auto state = std::make_unique<ManualKeyboardState>();
    ManualKeyboardState& ref = *state;
    KeyboardState::install(std::move(state));
    return ref;
}
