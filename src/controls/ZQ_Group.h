#pragma once

// A group box: a frame BorderWidth pixels wide (at the designed size) in
// BorderColor around a set of controls, nothing drawn inside.  It is a
// RubberCanvas, so the frame scales with the window.

#include "controls/RubberCanvas.h"

#include <QColor>

class ZQ_Group : public RubberCanvas {
    Q_OBJECT
public:
    explicit ZQ_Group(QWidget* parent = nullptr);

    QColor BorderColor = QColor(0x47, 0x47, 0x47);
    int BorderWidth = 1;

signals:
    void Open();
    void Paint();

protected:
    void opened() override;
    void paintDesigned(QPainter& g, const QSize& size) override;
};
