/*
 * Lays registered child widgets out again when their window is resized, moving or stretching each
 * one by the change in its parent's size according to its edge locks. add records a widget
 * together with an index entry. captureDesign or setDesignGeometry fixes the designed bounds and
 * the designed parent size. apply then walks the items in registration order, computing each
 * rectangle with lockedRect and passing each new size on to the children that follow.
 */
#include "controls/EdgeLocks.h"

#include <algorithm>

void EdgeLocks::add(QWidget* w, int locks)
{
    // The entry's designed parent size starts as an empty QSize, so apply skips this widget until
    // captureDesign has run.
    mIndex.insert(w, int(mItems.size()));
    mItems.append({w, locks, w->geometry(), QSize()});
}

void EdgeLocks::setLocks(QWidget* w, int locks)
{
    auto it = mIndex.constFind(w);
    if (it != mIndex.constEnd())
        mItems[*it].locks = locks;
}

int EdgeLocks::locks(const QWidget* w) const
{
    auto it = mIndex.constFind(w);
    return it != mIndex.constEnd() ? mItems[*it].locks : 0;
}

void EdgeLocks::captureDesign(QWidget* root, const QSize& designSize)
{
    for (Item& item : mItems) {
        if (!item.widget)
            continue;
        item.design = item.widget->geometry();
        QWidget* parent = item.widget->parentWidget();
        // Direct children of the window take the given design size rather than the window's
        // current size.
        item.designParent = (parent == root || !parent) ? designSize : parent->size();
    }
}

void EdgeLocks::setDesignGeometry(QWidget* w, const QRect& r)
{
    auto it = mIndex.constFind(w);
    if (it != mIndex.constEnd())
        mItems[*it].design = r;
}

QRect EdgeLocks::lockedRect(const QRect& design, const QSize& designParent, const QSize& parent, int locks)
{
    // Example: a control designed at x 10 and width 100 in a parent 400 wide, now 500 wide, gives
    // dx 100. Left and right locks give width 200, the right lock alone gives x 110, and no
    // horizontal lock behaves as a left lock.
    const int dx = parent.width() - designParent.width();
    const int dy = parent.height() - designParent.height();
    int left = design.x();
    int width = design.width();
    if ((locks & LockLeft) && (locks & LockRight))
        width += dx;
    else if (locks & LockRight)
        left += dx;
    int top = design.y();
    int height = design.height();
    if ((locks & LockTop) && (locks & LockBottom))
        height += dy;
    else if ((locks & LockBottom) && !(locks & LockTop))
        top += dy;
    // Shrinking below the designed size can drive a width or height negative, so both are held at
    // 0.
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

void EdgeLocks::apply(QWidget* root, const QSize& rootSize)
{
    QHash<const QWidget*, QSize> sizes;   // sizes given in this pass
    for (const Item& item : mItems) {
        QWidget* w = item.widget;
        if (!w || item.designParent.isEmpty())
            continue;
        QWidget* parent = w->parentWidget();
        QSize parentSize = rootSize;
        if (parent && parent != root) {
            auto it = sizes.constFind(parent);
            // The size this pass gave the parent is used, which is why parents must be registered
            // before their children; a parent that is not registered contributes its current size.
            parentSize = it != sizes.constEnd() ? *it : parent->size();
        }
        const QRect r = lockedRect(item.design, item.designParent, parentSize, item.locks);
        sizes.insert(w, r.size());
        w->setGeometry(r);
    }
}
