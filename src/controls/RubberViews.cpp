/*
 * Init stores each control's bounds in window coordinates, along with its text size, against a
 * reference window size. rescaleTo scales the stored bounds by the ratio of the new size to that
 * reference and converts them back to parent coordinates. SizAll and SizAllForGood both end in
 * rescaleTo, and Inactive stops all three. Text sizes are read and written through a replaceable
 * function pair that defaults to the widget font.
 */
#include "controls/RubberViews.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

double fontTextSize(QWidget* w)
{
    const QFont f = w->font();
    // A positive pixel size means the font was set in pixels; otherwise its point size is used.
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return f.pointSizeF();
}

void setFontTextSize(QWidget* w, double size)
{
    QFont f = w->font();
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    else
        f.setPointSizeF(std::max(1.0, size));
    w->setFont(f);
}

bool isInternal(const QWidget* w)
{
    return w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"));
}

}   // namespace

RubberViews::RubberViews(QObject* parent) : QObject(parent), mGetText(fontTextSize), mSetText(setFontTextSize) {}

void RubberViews::setTextSizeAccess(TextSizeGetter getter, TextSizeSetter setter)
{
    // A null function falls back to the default, so mGetText and mSetText are never empty.
    mGetText = getter ? std::move(getter) : TextSizeGetter(fontTextSize);
    mSetText = setter ? std::move(setter) : TextSizeSetter(setFontTextSize);
}

void RubberViews::setControls(const QList<QWidget*>& controls) { mControls = controls; }

void RubberViews::Init(QWidget* window, int refWidth, int refHeight)
{
    mItems.clear();
    mReference = QSize(refWidth > 0 ? refWidth : window->width(), refHeight > 0 ? refHeight : window->height());
    QList<QWidget*> controls = mControls;
    if (controls.isEmpty()) {
        const auto all = window->findChildren<QWidget*>();
        for (QWidget* w : all) {
            // Skip unnamed widgets and everything inside one (a list's
            // viewport, a line edit's buttons).
            bool skip = isInternal(w);
            // Walks the ancestors up to the window; any internal ancestor excludes the widget as
            // well.
            for (QWidget* p = w->parentWidget(); !skip && p && p != window; p = p->parentWidget())
                skip = isInternal(p);
            if (!skip)
                controls.append(w);
        }
    }
    for (QWidget* w : controls) {
        // mapTo stores nested controls in the window's coordinates, so every item is scaled in one
        // coordinate space.
        const QPoint origin = w->mapTo(window, QPoint(0, 0));
        mItems.append({w, QRect(origin, w->size()), mGetText(w)});
    }
    mRecorded = true;
}

QRect RubberViews::scaleRect(const QRect& r, double kx, double ky)
{
    // Edges are scaled instead of the size. For x 10 and width 5 at kx 1.5, left becomes 15 and
    // right lround(22.5) = 23, giving width 8. A neighbour recorded at x 15 starts at 23, so
    // neither a gap nor an overlap appears.
    const int left = static_cast<int>(std::lround(r.x() * kx));
    const int top = static_cast<int>(std::lround(r.y() * ky));
    const int right = static_cast<int>(std::lround((r.x() + r.width()) * kx));
    const int bottom = static_cast<int>(std::lround((r.y() + r.height()) * ky));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QRect RubberViews::recordedRect(const QWidget* w) const
{
    for (const Item& item : mItems)
        if (item.widget == w)
            return item.bounds;
    return {};
}

void RubberViews::SizAll(QWidget* window, bool keepRatios, bool noContentResize)
{
    if (Inactive)
        return;
    mWindow = window;
    SizAllForGood(window, keepRatios, noContentResize);
}

void RubberViews::SizAllForGood(QWidget* window, bool, bool)
{
    if (Inactive || !window)
        return;
    rescaleTo(window, window->size());
}

void RubberViews::rescaleTo(QWidget* window, const QSize& size)
{
    // An empty reference size would divide by zero below, so nothing is rescaled.
    if (Inactive || !mRecorded || mReference.isEmpty())
        return;
    const double kx = double(size.width()) / mReference.width();
    const double ky = double(size.height()) / mReference.height();
    // Text follows the smaller factor so it fits both ways: a window twice as wide and 1.5 times
    // as tall gets text 1.5 times as large.
    const double kText = std::min(kx, ky);
    QHash<const QWidget*, QPoint> placed;   // new window-coordinate origins
    for (const Item& item : mItems) {
        QWidget* w = item.widget;
        if (!w)
            continue;
        const QRect scaled = scaleRect(item.bounds, kx, ky);
        // Records each control's new origin so that its children, which come later in the list,
        // are placed relative to the parent's new position rather than its old one.
        placed.insert(w, scaled.topLeft());
        QWidget* parent = w->parentWidget();
        QPoint parentOrigin(0, 0);
        if (parent && parent != window) {
            auto it = placed.constFind(parent);
            parentOrigin = it != placed.constEnd() ? *it : parent->mapTo(window, QPoint(0, 0));
        }
        w->setGeometry(QRect(scaled.topLeft() - parentOrigin, scaled.size()));
        // Sizes are always derived from the recorded original, so repeated rescales do not
        // compound.
        if (item.textSize > 0)
            mSetText(w, item.textSize * kText);
    }
}
