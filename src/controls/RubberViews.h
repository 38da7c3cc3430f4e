#pragma once

// The resizing layer of the main window.
//
// RubberViews records a window's size and the bounds and text size of its
// controls at one moment (Init), and later rescales every recorded control in
// proportion to the window's current size (SizAll / SizAllForGood).  Bounds
// are scaled edge by edge in window coordinates, so neighbouring controls
// keep their gaps; text sizes follow the smaller of the two scale factors.
// An instance whose Inactive is set ignores rescale requests, so a window can
// keep several recordings and let one of them act.  The fixed-size
// counterpart is EdgeLocks (controls/EdgeLocks.h).

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class RubberViews : public QObject {
    Q_OBJECT
public:
    explicit RubberViews(QObject* parent = nullptr);

    // While true, SizAll and SizAllForGood do nothing.
    bool Inactive = false;

    // How a control's text size is read and written.  The default reads and
    // writes the widget font's pixel size (point size when the font has none).
    using TextSizeGetter = std::function<double(QWidget*)>;
    using TextSizeSetter = std::function<void(QWidget*, double)>;
    void setTextSizeAccess(TextSizeGetter getter, TextSizeSetter setter);

    // Which controls Init records; empty (the default) means every named
    // descendant of the window, Qt's own internal children left out.  Parents
    // must come before their children.
    void setControls(const QList<QWidget*>& controls);

    // Records every control's bounds and text size and the reference size of
    // `window`; a width or height of 0 takes the window's current one.
    void Init(QWidget* window, int refWidth = 0, int refHeight = 0);

    // Rescale every recorded control to `window`'s current size.  SizAll also
    // remembers the window for later; SizAllForGood only rescales.  The two
    // flags are accepted for the kit's interface and have no effect here.
    void SizAll(QWidget* window, bool keepRatios = false, bool noContentResize = false);
    void SizAllForGood(QWidget* window, bool keepRatios = false, bool noContentResize = false);

    // Rescale to an explicit window size (what SizAll does for the current one).
    void rescaleTo(QWidget* window, const QSize& size);

    bool isRecorded() const { return mRecorded; }
    QSize referenceSize() const { return mReference; }
    QWidget* rememberedWindow() const { return mWindow; }
    // The bounds recorded for `w` in window coordinates (null rect if none).
    QRect recordedRect(const QWidget* w) const;

    // Edge-wise proportional scaling of a window-coordinate rectangle.
    static QRect scaleRect(const QRect& r, double kx, double ky);

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect bounds;      // window coordinates
        double textSize;   // <= 0: not scaled
    };
    QList<Item> mItems;
    QList<QWidget*> mControls;
    QSize mReference;
    QPointer<QWidget> mWindow;
    bool mRecorded = false;
    TextSizeGetter mGetText;
    TextSizeSetter mSetText;
};
