#pragma once

// Creating a window's controls as designed: each control gets its name, its
// bounds (given in the coordinates of the window's content area, whatever
// its parent), its edge locks, and a place in the window's list of controls
// in creation order.  Plus the small look helpers every window needs:
// colours from 0xRRGGBB values and fonts sized in pixels.
//
//   ControlMaker make(this);                        // a fixed-size dialog
//   auto* ok = make.control<QPushButton>(this, "PushButton_OK", {12, 435, 80, 22}, QStringLiteral("OK"));
//   auto* tip = make.label(this, "Label1", {11, 84, 147, 20}, QStringLiteral("Button Arc"));
//
//   ControlMaker make(content, &locks, &controls);  // a resizable window
//   auto* key = make.control<ZQ_CalcButton>(panel, "ZQ_CalcButton_1", {97, 239, 45, 28});
//   make.lock(key, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

#include "controls/EdgeLocks.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;

class ControlMaker {
public:
    // `content`: the widget whose coordinates designed bounds are given in.
    // `locks`: where widgets are registered (left and top locks to begin
    // with); nullptr for a window without edge locks.  `controls`: the list
    // that receives every control in creation order; may be nullptr.
    explicit ControlMaker(QWidget* content, EdgeLocks* locks = nullptr, QList<QObject*>* controls = nullptr);

    // Names `control` and records it (a widget also with the edge locks).
    template <class C>
    C* add(C* control, const char* name)
    {
        record(control, name);
        if constexpr (std::is_base_of_v<QWidget, C>)
            registerLocks(control);
        return control;
    }

    // A new control `C(args..., parent)`, named, at `bounds` (content
    // coordinates), recorded as `add` does.
    template <class C, class... Args>
    C* control(QWidget* parent, const char* name, const QRect& bounds, Args&&... args)
    {
        C* c = add(new C(std::forward<Args>(args)..., parent), name);
        place(c, bounds);
        return c;
    }

    // The usual Qt controls.
    QLabel* label(QWidget* parent, const char* name, const QRect& bounds, const QString& text);
    QCheckBox* checkBox(QWidget* parent, const char* name, const QRect& bounds, const QString& caption);
    QLineEdit* lineEdit(QWidget* parent, const char* name, const QRect& bounds);

    // Moves `w` to `bounds` given in content coordinates.
    void place(QWidget* w, const QRect& bounds) const;
    // Replaces the edge locks of `w` (nothing without an EdgeLocks).
    void lock(QWidget* w, int locks) const;

    QWidget* content() const { return mContent; }

private:
    void record(QObject* control, const char* name);
    void registerLocks(QWidget* w);

    QWidget* mContent;
    EdgeLocks* mLocks;
    QList<QObject*>* mControls;
};

namespace ControlLooks {

// 0xRRGGBB as a colour.
QColor rgb(unsigned value);
// The widget's font at `pixels` pixels (designed sizes are pixels, so text
// fits its control on every screen; 0 keeps the size), bold or not.
void setFontPixels(QWidget* w, int pixels, bool bold = false);
// The colour of the widget's text (its palette's WindowText and Text).
void setTextColor(QWidget* w, const QColor& color);
// A background filled with `color`.
void setBackground(QWidget* w, const QColor& color);

}   // namespace ControlLooks
