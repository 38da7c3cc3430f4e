#pragma once

// The QApplication of Abacor.  It is the program's last exception boundary:
// an exception that escapes any event handler is caught in notify(), shown
// to the user and the program goes on.  Handlers that may fail catch at
// their own boundary first (the main window's keys) and report the same way.
//
// From its construction on, a write past the file-size limit (ulimit -f)
// fails with "File too large" instead of ending the program (SIGXFSZ is
// caught); every failed write is then reported like any other.

#include <QApplication>

#include <exception>
#include <functional>

class AbacorApplication : public QApplication {
    Q_OBJECT
public:
    AbacorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How a caught exception is shown.  The default shows a plain message
    // box through the DialogService; the program replaces it with the
    // notice dialog once the controls exist.
    using Reporter = std::function<void(const QString& message)>;
    static void setReporter(Reporter reporter);
    static void report(const QString& message);
    // Reports a caught exception the way notify() does: "A calculation
    // failed: ..." for a number error, "An unexpected error occurred: ..."
    // for any other.  For handlers that catch at their own boundary.
    static void reportFailure(std::exception_ptr failure);
};
