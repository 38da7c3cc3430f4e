#pragma once

// A plain filled rectangle with a two-colour bevelled border: the menu
// strip, the key panel, the status bar and the divider of the main window.

#include <QColor>
#include <QWidget>

class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(QWidget* parent = nullptr);

    QColor FillColor = QColor(0xFF, 0xFF, 0xFF);
    int BorderThickness = 1;
    QColor TopLeftColor = QColor(0, 0, 0);
    QColor BottomRightColor = QColor(0, 0, 0);

protected:
    void paintEvent(QPaintEvent* event) override;
};
