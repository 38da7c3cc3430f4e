/*
 * Runs key handlers behind a catch-all boundary and counts nesting in mDepth. A failure inside a
 * nested press is kept in mInner for pressInCode to throw again. Any failure still held when the
 * outermost press ends is passed to AbacorApplication::reportFailure.
 */
#include "mainwindow/shell/KeyDispatch.h"

#include "platform/AbacorApplication.h"

#include <utility>

void KeyDispatch::run(const std::function<void()>& handler)
{
    ++mDepth;
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    --mDepth;
    if (failure && mDepth > 0) {
        mInner = failure;   // for the pressing code to rethrow
        return;
    }
    if (mDepth == 0) {
        if (!failure)
            failure = std::exchange(mInner, nullptr);
        mInner = nullptr;
        if (failure)
            AbacorApplication::reportFailure(failure);
    }
}

void KeyDispatch::pressInCode(const std::function<void()>& press)
{
    // Any failure kept before this press is set aside and put back afterwards, so only the failure
    // raised during press() is thrown again here.
    const std::exception_ptr earlier = std::exchange(mInner, nullptr);
    press();
    if (std::exception_ptr failure = std::exchange(mInner, earlier))
        std::rethrow_exception(failure);
}
