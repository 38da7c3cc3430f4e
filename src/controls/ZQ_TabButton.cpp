/*
 * Draws a tab in two layers. PaintButton fills an outer shape in the ring, selected or face
 * colour, then an inner shape inset by one pixel; an unselected tab has both shortened by the
 * offset. PaintText then fits the shown caption. A left press marks the tab held and pressed. The
 * release selects the tab, clears both flags and raises Click at the release point, wherever the
 * pointer is by then. The setters store and schedule a repaint, and ProcessClick only raises
 * Click.
 */
#include "controls/ZQ_TabButton.h"

#include "controls/ControlPaint.h"
#include "platform/DarkMode.h"

#include <QMouseEvent>

#include <algorithm>

ZQ_TabButton::ZQ_TabButton(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void ZQ_TabButton::setPressed(bool v)
{
    mPressed = v;
    update();
}

void ZQ_TabButton::setSecond(bool v)
{
    mCaptions.setSecond(v);
    update();
}

void ZQ_TabButton::setSelected(bool v)
{
    mSelected = v;
    update();
}

void ZQ_TabButton::setSelectedOffset(int v)
{
    // The offset shortens only the unselected look.
    mUnselectedOffset = v;
    update();
}

void ZQ_TabButton::setText(const QString& s)
{
    mCaptions.setText(s);
    update();
}

void ZQ_TabButton::setText2(const QString& s)
{
    mCaptions.setText2(s);
    update();
}

void ZQ_TabButton::Event_Open()
{
    setFocusPolicy(Qt::NoFocus);
    // Drops a press that might still be marked held.
    mMouseDown = false;
    emit Open();
}

void ZQ_TabButton::ProcessClick() { emit Click(0, 0); }

QColor ZQ_TabButton::DarkerColor(const QColor& c, int n) const { return ControlPaint::DarkerColor(c, n); }

QColor ZQ_TabButton::LighterColor(const QColor& c, int n) const { return ControlPaint::LighterColor(c, n); }

void ZQ_TabButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    PaintButton(g);
    PaintText(g);
    emit Paint(g);
}

void ZQ_TabButton::PaintButton(QPainter& g)
{
    const double W = width();
    const double H = height();
    const int off = mSelected ? 0 : mUnselectedOffset;
    // The dark colours are used only when both the property and the system's dark mode are on.
    const bool dark = DarkModeCompatible && IsDarkMode();
    const QColor face = dark ? QColor(0x58, 0x59, 0x5A) : ColorBackground;
    const QColor ring = dark ? QColor(0x20, 0x20, 0x2A) : ColorBorder;
    const int arc = std::max(Arc, 0);
    // The inner radius is two less so the one-pixel inset follows the curve; Arc 1 or 2 gives a
    // square inner shape.
    const int inner = arc == 0 ? 0 : std::max(arc - 2, 0);

    // Unselected with Border shows the ring colour. Selected shows the selected colour whatever
    // Border says. Unselected without Border shows the face, which leaves no visible ring.
    QColor outer = face;
    if (Border && !mSelected)
        outer = ring;
    else if (mSelected)
        outer = ColorBackgroundSelected;
    // With H = 30 and off = 4, the outer shape spans y 4 to 30 when the page is below and y 0 to
    // 26 when it is above.
    const double outerTop = ButtonPlacement == 0 ? off : 0;
    ControlPaint::fillShape(g, QRectF(0, outerTop, W, H - off), arc, outer);

    // A disabled selected tab falls back to the normal face.
    QColor fill = (mSelected && isEnabled()) ? ColorBackgroundSelected : face;
    if ((mMouseDown || mPressed) && isEnabled())
        fill = DarkerColor(fill, 20);
    const double innerTop = ButtonPlacement == 0 ? off + 1 : 1;
    ControlPaint::fillShape(g, QRectF(1, innerTop, W - 2, H - 2 - off), inner, fill);
}

void ZQ_TabButton::PaintText(QPainter& g)
{
    if (isEnabled())
        g.setPen(mSelected ? TextColorSelected : TextColor);
    else
        g.setPen(DarkerColor(ColorBackground, 40));
    WriteString(g, mCaptions.shown(), TextAlign, Padding, Bold || (mSelected && BoldSelected));
}

void ZQ_TabButton::WriteString(QPainter& g, const QString& s, int align, int padding, bool bold)
{
    const double W = width();
    const double H = height();
    const int off = mSelected ? 0 : mUnselectedOffset;
    const QFont start = ControlPaint::controlFont(TextFont, TextSize, bold, this);
    // Centred on the face, which is `off` shorter at the top (page below) or
    // at the bottom (page above).
    const int y = ControlPaint::centredBaseline(start, this, ButtonPlacement == 0 ? H + off : H - off);
    const int wrap = int(W - 2.0 * padding);
    // The fit uses the Padding property while wrap and alignment use the argument; PaintText
    // passes Padding, so they agree.
    const double size = ControlPaint::fitSize(TextFont, bold, TextSize, s, W, Padding, this);
    const QFont font = ControlPaint::controlFont(TextFont, size, bold, this);
    const double sw = ControlPaint::stringWidth(font, this, s);
    const int x = ControlPaint::alignedX(align, W, sw, sw, padding);
    ControlPaint::drawCondensed(g, font, this, s, x, y, wrap);
}

void ZQ_TabButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    mMouseDown = true;
    // mPressed, which code can also latch through setPressed, is cleared by the next release.
    mPressed = true;
    update();
}

void ZQ_TabButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    mMouseDown = false;
    mSelected = true;
    mPressed = false;
    update();
    const QPoint p = event->position().toPoint();
    // Qt sends the release to the widget that took the press, so this fires even when the release
    // is outside the tab.
    emit Click(p.x(), p.y());
}

void ZQ_TabButton::enterEvent(QEnterEvent*)
{
    // Only mMouseDown is cleared; mPressed, set by the same press, keeps the darker face until the
    // release.
    mMouseDown = false;
    update();
}

void ZQ_TabButton::leaveEvent(QEvent*)
{
    mMouseDown = false;
    update();
}

void ZQ_TabButton::changeEvent(QEvent* event)
{
    // The look depends on isEnabled and on the dark mode, so both kinds of change repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
