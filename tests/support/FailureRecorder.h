#pragma once

// Records what the logic layer reports to the user (the preference store's
// failures) instead of showing it, for tests that run without windows.

#include "app/App.h"

#include <QStringList>

struct FailureRecorder {
    FailureRecorder()
    {
        App::setFailureReporter([this](const QString& text) { messageBoxes << text; });
    }
    ~FailureRecorder() { App::setFailureReporter({}); }
    FailureRecorder(const FailureRecorder&) = delete;
    FailureRecorder& operator=(const FailureRecorder&) = delete;

    QStringList messageBoxes;
};
