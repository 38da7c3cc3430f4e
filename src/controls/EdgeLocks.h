#pragma once

// Edge locks for windows of a fixed design: each registered control keeps
// its designed distance to the parent edges it is locked to (left, top,
// right, bottom), and stretches when locked to both opposite edges.  The
// proportional rescaling of a whole window is RubberViews' job.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class EdgeLocks {
public:
    enum Lock { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

    // Registers a control with its locks.  Parents must be added before their
    // children.
    void add(QWidget* w, int locks);
    void setLocks(QWidget* w, int locks);
    int locks(const QWidget* w) const;

    // Takes every registered control's current bounds (relative to its
    // parent) as its designed bounds; `root` is the window, whose designed
    // size is `designSize`.
    void captureDesign(QWidget* root, const QSize& designSize);
    // Replaces one control's designed bounds (relative to its parent).
    void setDesignGeometry(QWidget* w, const QRect& r);

    // Lays every registered control out for `root` at `rootSize`.
    void apply(QWidget* root, const QSize& rootSize);

    // Where a control designed at `design` inside a parent of `designParent`
    // goes inside a parent of `parent`.
    static QRect lockedRect(const QRect& design, const QSize& designParent, const QSize& parent, int locks);

private:
    struct Item {
        QPointer<QWidget> widget;
        int locks = LockLeft | LockTop;
        QRect design;
        QSize designParent;
    };
    QList<Item> mItems;
    QHash<const QWidget*, int> mIndex;
};
