#include "mainwindow/shell/KeyDispatch.h"

#include "platform/AbacorApplication.h"

#include <utility>

void KeyDispatch::run(const std::function<void()>& handler)
{
    ++depth_;
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    --depth_;
    if (failure && depth_ > 0) {
        inner_ = failure;   // for the pressing code to rethrow
        return;
    }
    if (depth_ == 0) {
        if (!failure)
            failure = std::exchange(inner_, nullptr);
        inner_ = nullptr;
        if (failure)
            AbacorApplication::reportFailure(failure);
    }
}

void KeyDispatch::pressInCode(const std::function<void()>& press)
{
    const std::exception_ptr earlier = std::exchange(inner_, nullptr);
    press();
    if (std::exception_ptr failure = std::exchange(inner_, earlier))
        std::rethrow_exception(failure);
}
