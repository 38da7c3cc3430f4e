#pragma once

// A filled rectangle with rounded corners and a one-colour border: the
// display frame of the main window.

#include <QColor>
#include <QWidget>

class RoundRectangle : public QWidget {
    Q_OBJECT
public:
    explicit RoundRectangle(QWidget* parent = nullptr);

    QColor FillColor = QColor(0xFF, 0xFF, 0xFF);
    QColor BorderColor = QColor(0, 0, 0);
    int BorderThickness = 1;
    int CornerWidth = 10;
    int CornerHeight = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
};
