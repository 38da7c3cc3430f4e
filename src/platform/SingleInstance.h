#pragma once

// Starting Abacor while it already runs with the same preferences file
// raises the running main window instead of starting a second program.  The
// first instance listens on a local socket named for the canonical path of
// its preferences file; a later start with the same file sends it "show" and
// quits, while a start with another file (another HOME, a portable copy)
// runs on its own.  The socket lies where only this user can make one: in
// XDG_RUNTIME_DIR when that folder is the user's alone, else in the folder
// of the preferences file.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `socket` is the full path of the socket (see socketFor).
    explicit SingleInstance(const QString& socket, QObject* parent = nullptr);

    // True when another instance answered and was asked to show itself.
    bool askRunningInstanceToShow();
    // Starts listening; `onShow` runs when a later start asks.
    bool listen(std::function<void()> onShow);

    // The socket of the instance that uses the preferences file `prefsPath`
    // (which need not exist yet).
    static QString socketFor(const QString& prefsPath);
    // The path of `path` with every link and "." or ".." resolved, as far
    // as the path exists; the rest is appended as written.
    static QString canonicalPath(const QString& path);
    // XDG_RUNTIME_DIR when it is a folder this user owns and nobody else may
    // write to, else an empty text.
    static QString privateRuntimeFolder();

private:
    QString mSocket;
    QLocalServer* mServer = nullptr;
    std::function<void()> mOnShow;
};
