#pragma once

// Starting Abacor while it already runs raises the running main window
// instead of starting a second program: the first instance listens on a
// local socket named for the user; a later start sends it "show" and quits.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);

    // True when another instance answered and was asked to show itself.
    bool askRunningInstanceToShow();
    // Starts listening; `onShow` runs when a later start asks.
    bool listen(std::function<void()> onShow);

    static QString defaultKey();

private:
    QString key_;
    QLocalServer* server_ = nullptr;
    std::function<void()> onShow_;
};
