/*
 * Draws a calculator key by hand. PaintButton fills an outer shape and then an inner face whose
 * inset and shade depend on the pressed, hover or flat look. PaintText then picks a pen and lets
 * WriteString fit the shown caption. The mouse handlers keep mMouseDown and mMouseOver, which feed
 * those looks; a left release that follows a press on the key emits Click. After both paint steps,
 * the Paint signal hands the painter on.
 */
#include "controls/ZQ_CalcButton.h"

#include "controls/ControlPaint.h"
#include "platform/DarkMode.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>

namespace {
// Used in place of ColorBackground, ColorBorder and TextColor whenever darkLook() holds.
const QColor kDarkFace(0x58, 0x59, 0x5A);
const QColor kDarkEdge(0x20, 0x20, 0x2A);
const QColor kDarkCaption(0xDC, 0xDC, 0xDC);
}   // namespace

ZQ_CalcButton::ZQ_CalcButton(QWidget* parent) : QWidget(parent)
{
    // Keys stay out of the tab order; the window's background shows outside
    // rounded corners.
    setFocusPolicy(Qt::NoFocus);
}

void ZQ_CalcButton::setPressed(bool v)
{
    mPressed = v;
    update();
}

void ZQ_CalcButton::setSecond(bool v)
{
    mCaptions.setSecond(v);
    update();
}

void ZQ_CalcButton::setText(const QString& s)
{
    mCaptions.setText(s);
    ++mTextRevision;
    update();
}

void ZQ_CalcButton::setText2(const QString& s)
{
    mCaptions.setText2(s);
    update();
}

void ZQ_CalcButton::Event_Open()
{
    setFocusPolicy(Qt::NoFocus);
    mMouseOver = false;
    mMouseDown = false;
    emit Open();
}

// A programmatic click reports position (0, 0) along with the origin given.
void ZQ_CalcButton::ProcessClick(ClickOrigin origin) { emit Click(0, 0, origin); }

QColor ZQ_CalcButton::DarkerColor(const QColor& c, int n) { return ControlPaint::DarkerColor(c, n); }

QColor ZQ_CalcButton::LighterColor(const QColor& c, int n) { return ControlPaint::LighterColor(c, n); }

// Label keys never look pressed or hovered; pressing comes either from the mouse or from
// setPressed.
bool ZQ_CalcButton::isPressedLook() const { return (mMouseDown || mPressed) && isEnabled() && !Label; }

bool ZQ_CalcButton::isHoverLook() const { return !isPressedLook() && mMouseOver && isEnabled() && !Label; }

// A key is drawn flat when it is not pressed and is a label, has no shadow, or is disabled.
bool ZQ_CalcButton::isFlatLook() const { return !isPressedLook() && (Label || !Shadow || !isEnabled()); }

bool ZQ_CalcButton::darkLook() const { return DarkModeCompatible && IsDarkMode(); }

void ZQ_CalcButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    PaintButton(g);
    PaintText(g);
    emit Paint(g);
}

void ZQ_CalcButton::PaintButton(QPainter& g)
{
    const double W = width();
    const double H = height();
    // k is the right and bottom inset of a raised rounded face, leaving a strip of the outer
    // colour as shadow. With W 60 at ratio 1, the face runs from 1 to 58, leaving 2 units; at
    // higher ratios the strip is thinner.
    const double k = devicePixelRatioF() > 1.0 ? 2.5 : 3.0;
    const bool dark = darkLook();
    const QColor face = dark ? kDarkFace : ColorBackground;
    const QColor edge = dark ? kDarkEdge : ColorBorder;
    // A negative Arc counts as 0, and the inner radius is 2 less so the inset face follows the
    // outer curve.
    const int arc = std::max(Arc, 0);
    const int inner = std::max(arc - 2, 0);

    // With Border set, the outer fill uses the edge colour, so the inset faces leave a visible
    // ring; without it, the ring has the face colour.
    ControlPaint::fillShape(g, QRectF(0, 0, W, H), arc, Border ? edge : face);

    if (isPressedLook()) {
        // The pressed face starts 2 units in and is darkened by 40, and the function returns
        // before any hover or raised fill is drawn.
        ControlPaint::fillShape(g, QRectF(2, 2, W - 3, H - 3), arc == 0 ? 0 : inner, DarkerColor(face, 40));
        return;
    }
    const QColor fill = isHoverLook() ? LighterColor(face, 20) : face;
    if (isFlatLook())
        ControlPaint::fillShape(g, QRectF(1, 1, W - 2, H - 2), arc == 0 ? 0 : inner, fill);
    else if (arc == 0)
        ControlPaint::fillShape(g, QRectF(1, 1, W - 3, H - 3), 0, fill);
    else
        ControlPaint::fillShape(g, QRectF(1, 1, W - k, H - k), inner, fill);
}

void ZQ_CalcButton::PaintText(QPainter& g)
{
    const bool dark = darkLook();
    QColor pen;
    if (isEnabled())
        pen = dark ? kDarkCaption : TextColor;
    else
        pen = dark ? DarkerColor(kDarkCaption, 40) : DarkerColor(ColorBackground, 40);
    g.setPen(pen);
    WriteString(g, mCaptions.shown(), TextAlign, Padding);
}

void ZQ_CalcButton::WriteString(QPainter& g, const QString& text, int align, int padding)
{
    const double W = width();
    const double H = height();
    // The baseline comes from the starting font (0 being the default size)
    // and stays where it is while the caption shrinks.
    const QFont start = ControlPaint::controlFont(TextFont, TextSize, Bold, this);
    // The baseline is taken from the unshrunk font, so fitting a long caption does not move it
    // vertically.
    int y = ControlPaint::centredBaseline(start, this, H);
    const int wrap = int(W - 2.0 * padding);
    // ShowEnd keeps the end of a long first caption visible by cutting it at the start, unless
    // Second() is true.
    if (ShowEnd && !Second()) {
        const QString end = ControlPaint::elideStart(start, this, text, wrap);
        const double width = ControlPaint::stringWidth(start, this, end);
        // Trailing blanks keep their room at the right, as for other captions.
        qsizetype blanks = 0;
        // Counts trailing blanks: "12  " gives 2, whose width is added to rightWidth so right
        // alignment leaves room for them.
        while (blanks < text.size() && text.at(text.size() - 1 - blanks) == QLatin1Char(' '))
            ++blanks;
        const double rightWidth = width + ControlPaint::stringWidth(start, this, QString(blanks, QLatin1Char(' ')));
        int x = ControlPaint::alignedX(align, W, width, rightWidth, padding);
        if (isPressedLook()) {
            ++x;
            ++y;
        }
        g.setFont(start);
        g.drawText(QPointF(x, y), end);
        return;
    }
    const QString trimmed = ControlPaint::trimTrailingSpaces(text);

    // The fitting size is measured without trailing spaces, so they never shrink the caption,
    // although the drawn text keeps them.
    const double size = ControlPaint::fitSize(TextFont, Bold, TextSize, trimmed, W, padding, this);
    const QFont font = ControlPaint::controlFont(TextFont, size, Bold, this);
    int x = ControlPaint::alignedX(align, W, ControlPaint::stringWidth(font, this, trimmed),
                                   ControlPaint::stringWidth(font, this, text), padding);
    // The pressed caption moves one unit right and down along with the sunken face.
    if (isPressedLook()) {
        ++x;
        ++y;
    }
    ControlPaint::drawCondensed(g, font, this, text, x, y, wrap);
}

void ZQ_CalcButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    mMouseDown = true;
    mMouseOver = false;
    update();
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
}

void ZQ_CalcButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only when the press started on this key; leaving or re-entering the key
    // clears mMouseDown, so dragging off and back does not click.
    if (event->button() != Qt::LeftButton || !mMouseDown) {
        event->ignore();
        return;
    }
    event->accept();
    mMouseDown = false;
    mMouseOver = true;
    update();
    const QPoint p = event->position().toPoint();
    emit MouseUp(p.x(), p.y());
    // Click follows MouseUp and carries the release position, marked as a user click.
    emit Click(p.x(), p.y(), ClickOrigin::User);
}

void ZQ_CalcButton::enterEvent(QEnterEvent*)
{
    mMouseOver = true;
    mMouseDown = false;
    emit MouseEnter();
    update();
}

void ZQ_CalcButton::leaveEvent(QEvent*)
{
    mMouseOver = false;
    mMouseDown = false;
    emit MouseExit();
    update();
}

void ZQ_CalcButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    // Enabled state, palettes and style all feed the painted look, so any of them triggers a
    // repaint, and the base handler still runs.
    case QEvent::StyleChange: update(); break;
    default: break;
    }
    QWidget::changeEvent(event);
}
