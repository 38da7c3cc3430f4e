#include "controls/ZQ_Group.h"

#include "controls/ControlPaint.h"

ZQ_Group::ZQ_Group(QWidget* parent) : RubberCanvas(parent)
{
    // The group takes no input of its own; the controls it frames (also
    // when they are its children) get their clicks as usual.
    setFocusPolicy(Qt::NoFocus);
}

void ZQ_Group::opened() { emit Open(); }

void ZQ_Group::paintDesigned(QPainter& g, const QSize& size)
{
    ControlPaint::drawFrame(g, QRect(QPoint(0, 0), size), BorderWidth, BorderColor);
    emit Paint();
}
