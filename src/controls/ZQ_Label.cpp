/*
 * Paints a bordered label: the frame, then the text in a grey chosen by the dark appearance,
 * shrunk to fit between the paddings. Palette changes repaint it, so a switch of appearance takes
 * effect.
 */
#include "controls/ZQ_Label.h"

#include "controls/ControlPaint.h"
#include "platform/DarkMode.h"

#include <QEvent>
#include <QPainter>

ZQ_Label::ZQ_Label(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void ZQ_Label::setText(const QString& s)
{
    mText = s;
    update();
}

void ZQ_Label::Event_Open() { emit Open(); }

void ZQ_Label::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const double W = width();
    const double H = height();
    ControlPaint::drawFrame(g, rect(), BorderWidth, BorderColor);

    g.setPen(IsDarkMode() ? QColor(0xDC, 0xDC, 0xDC) : QColor(0x30, 0x30, 0x30));
    const QFont start = ControlPaint::controlFont(TextFont, TextSize, Bold, this);
    // The baseline comes from the unshrunk font, so the text stays at one height whatever size the
    // fit picks.
    const int y = ControlPaint::centredBaseline(start, this, H);
    const int wrap = int(W - 2.0 * Padding);
    const double size = ControlPaint::fitSize(TextFont, Bold, TextSize, mText, W, Padding, this);
    const QFont font = ControlPaint::controlFont(TextFont, size, Bold, this);
    const double sw = ControlPaint::stringWidth(font, this, mText);
    const int x = ControlPaint::alignedX(TextAlign, W, sw, sw, Padding);
    ControlPaint::drawCondensed(g, font, this, mText, x, y, wrap);
    emit Paint();
}

void ZQ_Label::changeEvent(QEvent* event)
{
    // IsDarkMode is read at paint time, so a repaint is all a palette change needs.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
