#pragma once

// Points HOME and the XDG folders at a fresh temporary folder for the life
// of the object, so tests and benchmarks never touch the user's files.
// Make it before the QApplication.

#include <QTemporaryDir>

class PrivateHome {
public:
    PrivateHome();
    bool isValid() const { return mDir.isValid(); }

private:
    QTemporaryDir mDir;
};
