#include "controls/ZQ_Group.h"

#include "controls/ControlPaint.h"

ZQ_Group::ZQ_Group(QWidget* parent)
    : RubberCanvas(parent)
{
    // The group never takes input; clicks reach the controls it frames.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ZQ_Group::opened()
{
    emit Open();
}

void ZQ_Group::paintDesigned(QPainter& g, const QSize& size)
{
    ControlPaint::drawFrame(g, QRect(QPoint(0, 0), size), BorderWidth, BorderColor);
    emit Paint();
}
