#pragma once

// The QApplication of Abacor.  It is the program's one exception boundary:
// an exception that escapes any event handler is caught in notify(), shown
// to the user and the program goes on.

#include <QApplication>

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
};
