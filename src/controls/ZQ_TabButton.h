#pragma once

// A custom-drawn tab: a selected look (its own face and caption colours, full
// height) and an unselected look (the normal face inside a one-pixel ring,
// SelectedOffset pixels shorter on the side away from the page).  A press
// released anywhere selects the tab and raises Click; deselecting the other
// tabs of a row is the window's work.

#include "controls/TwoCaptions.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

class ZQ_TabButton : public QWidget {
    Q_OBJECT
public:
    explicit ZQ_TabButton(QWidget* parent = nullptr);

    // Stored properties; after changing one call Invalidate().
    int Arc = 0;
    bool Bold = false;
    bool BoldSelected = false;
    bool Border = true;
    int ButtonPlacement = 0;   // 0: the page lies below the row; any other value: above it
    QColor ColorBackground = QColor(0x66, 0x66, 0x66);
    QColor ColorBackgroundSelected = QColor(0x66, 0x66, 0x66);
    QColor ColorBorder = QColor(0xCC, 0xCC, 0xCC);
    bool DarkModeCompatible = false;
    int Padding = 6;
    int TextAlign = 1;   // 0 left, 1 centre, 2 right, any other value at x 0
    QColor TextColor = QColor(0xFF, 0xFF, 0xFF);
    QColor TextColorSelected = QColor(0xFF, 0xFF, 0xFF);
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;   // pixels; 0 starts the fit at 12

    // Computed properties: each setter stores and repaints.
    bool Pressed() const { return mPressed; }
    void setPressed(bool v);
    bool Second() const { return mCaptions.second(); }
    void setSecond(bool v);
    bool Selected() const { return mSelected; }
    void setSelected(bool v);
    int SelectedOffset() const { return mUnselectedOffset; }
    void setSelectedOffset(int v);
    QString Text() const { return mCaptions.text(); }
    void setText(const QString& s);
    QString Text2() const { return mCaptions.text2(); }
    void setText2(const QString& s);
    QString shownText() const { return mCaptions.shown(); }

    // The tab's Open; the window calls it once after creating its controls.
    void Event_Open();
    // Raises Click(0, 0); selects nothing and changes no look.
    void ProcessClick();

    virtual QColor DarkerColor(const QColor& c, int n) const;
    virtual QColor LighterColor(const QColor& c, int n) const;

    void Invalidate() { update(); }

signals:
    void Click(int x, int y);
    void Open();
    void Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintButton(QPainter& g);
    void PaintText(QPainter& g);
    void WriteString(QPainter& g, const QString& s, int align, int padding, bool bold);

    bool mMouseDown = false;
    bool mPressed = false;
    bool mSelected = false;
    TwoCaptions mCaptions;
    int mUnselectedOffset = 4;
};
