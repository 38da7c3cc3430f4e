/*
 * Holds the content widget, the edge locks and the control list given at construction, owning none
 * of them. Each control made through it is named, appended to the list and, if it is a widget,
 * locked left and top, then placed by turning content coordinates into its parent's. The look
 * helpers change only the widget passed in.
 */
#include "controls/ControlMaker.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

ControlMaker::ControlMaker(QWidget* content, EdgeLocks* locks, QList<QObject*>* controls)
    : mContent(content), mLocks(locks), mControls(controls)
{
}

void ControlMaker::record(QObject* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    if (mControls)
        mControls->append(control);
}

void ControlMaker::registerLocks(QWidget* w)
{
    if (mLocks)
        mLocks->add(w, EdgeLocks::LockLeft | EdgeLocks::LockTop);
}

QLabel* ControlMaker::label(QWidget* parent, const char* name, const QRect& bounds, const QString& text)
{
    return control<QLabel>(parent, name, bounds, text);
}

QCheckBox* ControlMaker::checkBox(QWidget* parent, const char* name, const QRect& bounds, const QString& caption)
{
    return control<QCheckBox>(parent, name, bounds, caption);
}

QLineEdit* ControlMaker::lineEdit(QWidget* parent, const char* name, const QRect& bounds)
{
    return control<QLineEdit>(parent, name, bounds);
}

void ControlMaker::place(QWidget* w, const QRect& bounds) const
{
    QWidget* parent = w->parentWidget();
    // Bounds are used as given when the parent is the content itself or either one is missing;
    // otherwise the parent's offset in the content is subtracted: bounds at (97, 239) in a panel
    // whose corner lies at (10, 200) give (87, 39).
    const QPoint origin =
        (!parent || parent == mContent || !mContent) ? QPoint(0, 0) : parent->mapTo(mContent, QPoint(0, 0));
    w->setGeometry(bounds.translated(-origin));
}

void ControlMaker::lock(QWidget* w, int locks) const
{
    if (mLocks)
        mLocks->setLocks(w, locks);
}

namespace ControlLooks {

QColor rgb(unsigned value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

void setFontPixels(QWidget* w, int pixels, bool bold)
{
    QFont f = w->font();
    if (pixels > 0)
        f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

void setTextColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

void setBackground(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}   // namespace ControlLooks
