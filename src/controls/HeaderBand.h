#pragma once

// The dark header band across the top of the help and about windows, and
// the canvas that draws the application logo on it.

#include <QPixmap>
#include <QWidget>

// Fills itself row by row with a gradient from &h2B2C2E along the top row to
// &h414345 along the bottom row.
class HelpHeader : public QWidget {
    Q_OBJECT
public:
    explicit HelpHeader(QWidget* parent = nullptr);

    static QColor topColor() { return QColor(0x2B, 0x2C, 0x2E); }
    static QColor bottomColor() { return QColor(0x41, 0x43, 0x45); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// Draws the logo at x 4, scaled to 0.8 of the canvas's height, with its top
// at half the remaining height cut toward zero.  Transparent around it.
class HelpLogo : public QWidget {
    Q_OBJECT
public:
    explicit HelpLogo(QWidget* parent = nullptr);

    // Where the logo lands for a picture of `pictureSize` on this canvas.
    QRectF logoRect(const QSizeF& pictureSize) const;
    // Another picture for the logo (tests use one of another height).
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap m_picture;   // null: the application logo
};
