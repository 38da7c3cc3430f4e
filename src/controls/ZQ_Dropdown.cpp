/*
 * Implements a drop-down box whose rows are checkable actions of a QMenu that is made on first
 * need, each action keeping its row text unescaped in its data. A left press latches mDown. A left
 * release inside the box pops the menu up under the box, then maps the picked action back to a row
 * index by its text and selects it through setSelected. setSelected unchecks every row, sets the
 * caption and the check mark, repaints and raises Change. It does nothing until Event_Open, Append
 * or Clear has made the menu.
 */
#include "controls/ZQ_Dropdown.h"

#include "controls/ControlPaint.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

ZQ_Dropdown::ZQ_Dropdown(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rect first, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

ZQ_Dropdown::~ZQ_Dropdown() = default;

void ZQ_Dropdown::setCaption(const QString& s)
{
    mCaption = s;
    // repaint() paints at once, where update() would only schedule a paint.
    repaint();
}

int ZQ_Dropdown::rowCount() const { return mMenu ? int(mMenu->actions().size()) : 0; }

QString ZQ_Dropdown::rowText(int index) const
{
    if (index < 0 || index >= rowCount())
        return QString();
    // The row text comes from the data; the action's visible text has each "&" doubled.
    return mMenu->actions().at(index)->data().toString();
}

void ZQ_Dropdown::setSelected(int v)
{
    // -1 is the one value below zero that is accepted, and it means no selection.
    if (!mMenu || v < -1 || v >= rowCount())
        return;
    const QList<QAction*> rows = mMenu->actions();
    // Unchecking every row first leaves at most one row checked.
    for (QAction* row : rows)
        row->setChecked(false);
    mSelected = v;
    if (v == -1) {
        mCaption.clear();
    } else {
        mCaption = rows.at(v)->data().toString();
        if (ShowChecks)
            rows.at(v)->setChecked(true);
    }
    repaint();
    // Raised even when v equals the current selection.
    emit Change();
}

void ZQ_Dropdown::Append(const QString& text)
{
    if (!mMenu)
        mMenu = std::make_unique<QMenu>();
    // The menu shows "&" as a mnemonic mark: double it; the row's own text
    // is kept in the action's data.
    QAction* row = mMenu->addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    row->setData(text);
    row->setCheckable(true);
}

void ZQ_Dropdown::Clear()
{
    // This runs against the old menu, so it raises Change only if a menu already exists.
    setSelected(-1);
    setCaption(QString());
    // Replacing the menu deletes the old one with its actions; mMenuResult, a QPointer, turns null
    // if it held one of them.
    mMenu = std::make_unique<QMenu>();
}

void ZQ_Dropdown::Event_Open()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!mMenu)
        mMenu = std::make_unique<QMenu>();
    emit Open();
}

void ZQ_Dropdown::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int W = width();
    const int H = height();
    const QColor disabledText = palette().color(QPalette::Disabled, QPalette::WindowText);

    // A disabled box always shows the normal face; a held press wins over hover.
    QColor face = BackColorNormal;
    if (isEnabled()) {
        if (mDown)
            face = BackColorSelected;
        else if (mHighlight)
            face = BackColorHover;
    }
    g.fillRect(rect(), face);

    // The arrow spans 3r to 5r down, so it stays centred: with H = 24, r = 3, and the base lies at
    // y 9 with the tip at y 15, x = W - 11.
    const double r = std::round(H / 8.0);
    const QPolygonF arrow({QPointF(W - 16, 3 * r), QPointF(W - 6, 3 * r), QPointF(W - 11, 5 * r)});
    g.setPen(Qt::NoPen);
    g.setBrush(isEnabled() ? ArrowColor : disabledText);
    g.drawPolygon(arrow);
    g.setBrush(Qt::NoBrush);

    ControlPaint::drawFrame(g, rect(), 1, isEnabled() ? BorderColor : QColor(0xE8, 0xE8, 0xE8));

    // The baseline comes from the default font's line height, whatever the
    // caption's size.
    const QFontMetricsF plain(QApplication::font(), this);
    // h is the caption's height in the default font, wrapped at 1000 pixels; with H = 24 and h =
    // 16 the baseline falls at 24 - 8 + 1 = 17.
    const int h = int(plain.boundingRect(QRectF(0, 0, 1000, 100000), Qt::TextWordWrap, mCaption).height());
    g.setPen(isEnabled() ? FontColor : disabledText);
    g.setFont(ControlPaint::controlFont(QStringLiteral("System"), TextSize, Bold, this));
    g.drawText(QPointF(TextOffsetX, H - h / 2.0 + TextOffsetY), mCaption);
}

void ZQ_Dropdown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mDown = true;
    update();
}

void ZQ_Dropdown::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without our own press is passed on.
    if (event->button() != Qt::LeftButton || !mDown) {
        event->ignore();
        return;
    }
    mDown = false;
    const QPointF p = event->position();
    // The bounds are strict, so a release on the left or top edge pixel counts as outside.
    if (!(p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height()))
        return;
    if (!mMenu)
        return;
    QAction* picked = DialogService::instance().popupMenu(*mMenu, mapToGlobal(QPoint(0, height())));
    // Stored even when null, so ZQ_MenuResult also reports a dismissed pop-up.
    mMenuResult = picked;
    if (!picked)
        return;
    const QString text = picked->data().toString();
    const int rows = rowCount();
    for (int i = 0; i < rows; ++i) {
        // Matching ignores letter case and stops at the first hit, so of two rows that differ only
        // in case the first is selected.
        if (rowText(i).compare(text, Qt::CaseInsensitive) == 0) {
            setSelected(i);
            break;
        }
    }
}

void ZQ_Dropdown::enterEvent(QEnterEvent*)
{
    mHighlight = true;
    repaint();
}

void ZQ_Dropdown::leaveEvent(QEvent*)
{
    mHighlight = false;
    repaint();
}
