#pragma once

// Small helpers for the control tests: rendering a control, reading pixels,
// finding where a caption was drawn, hovering, and a dark appearance for the
// length of a scope.

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <functional>

namespace ControlsTest {

// The widget as drawn now (device pixel ratio 1 offscreen).
inline QImage render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

inline QRgb rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Bounding box of the pixels inside `area` for which `match` holds.
inline QRect boxOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixel(x, y) & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of caption pixels: those brighter than `threshold` in grey level.
inline QRect brightBox(const QImage& image, const QRect& area, int threshold = 0xA0)
{
    return boxOf(image, area, [threshold](QRgb c) { return qGray(c) > threshold; });
}

inline bool containsColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                return true;
    return false;
}

// The pointer enters `w` (as the window system reports it).
inline void hover(QWidget& w, QPoint at = QPoint(2, 2))
{
    QEnterEvent enter(at, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &enter);
}

inline void unhover(QWidget& w)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w, &leave);
}

// The desktop's dark appearance while this object lives.
class DarkAppearance {
public:
    DarkAppearance() : mSaved(QApplication::palette())
    {
        QPalette dark = mSaved;
        dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
        dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
        dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
        QApplication::setPalette(dark);
    }
    ~DarkAppearance() { QApplication::setPalette(mSaved); }
    DarkAppearance(const DarkAppearance&) = delete;
    DarkAppearance& operator=(const DarkAppearance&) = delete;

private:
    QPalette mSaved;
};

}   // namespace ControlsTest
