#pragma once

// The dark header band across the top of the side windows (help, about,
// settings, loans, area and volume), and the canvas that draws the
// program's logo on it.
//
//   auto* band = make.control<HeaderBand>(this, "Canvas_Header", {0, 0, 370, 48});
//   auto* logo = make.control<HeaderLogo>(band, "Canvas_Logo", {10, 8, 32, 32});

#include <QPixmap>
#include <QWidget>

// Fills itself row by row with a gradient from #2B2C2E along the top row to
// #414345 along the bottom row.
class HeaderBand : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBand(QWidget* parent = nullptr);

    static QColor topColor() { return QColor(0x2B, 0x2C, 0x2E); }
    static QColor bottomColor() { return QColor(0x41, 0x43, 0x45); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// Draws the logo at x 4, scaled to 0.8 of the canvas's height, with its top
// at half the remaining height cut toward zero.  Transparent around it.
class HeaderLogo : public QWidget {
    Q_OBJECT
public:
    explicit HeaderLogo(QWidget* parent = nullptr);

    // The program's logo: a dark blue rounded square split diagonally into a
    // lighter and a darker half, with plus, minus and times in light grey and
    // an equals sign in orange.  32 x 32 logical pixels, drawn in code.
    static QPixmap appLogo(qreal dpr = 1.0);

    // Where the logo lands for a picture of `pictureSize` on this canvas.
    QRectF logoRect(const QSizeF& pictureSize) const;

protected:
    void paintEvent(QPaintEvent*) override;
};
