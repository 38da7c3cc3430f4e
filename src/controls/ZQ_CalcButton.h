#pragma once

// The calculator key: a custom-drawn key with two captions, a latched
// pressed look and a Click raised alike by the mouse and by ProcessClick.
// Also used, with Label set, for the display parts and the status fields.

#include "controls/TwoCaptions.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

class ZQ_CalcButton : public QWidget {
    Q_OBJECT
public:
    // Where a click came from: the user (mouse, or the keyboard route) or the
    // program (one key pressing another).  The operator keys' 150 ms guard
    // applies only to the user's presses.
    enum class ClickOrigin { User, Program };
    Q_ENUM(ClickOrigin)

    explicit ZQ_CalcButton(QWidget* parent = nullptr);

    // Stored properties; after changing one call Invalidate() to repaint.
    // Arc is the corner ellipse's width and height (0 or less: square).
    int Arc = 0;
    bool Bold = false;
    bool Border = true;
    QColor ColorBackground = QColor(0x66, 0x66, 0x66);
    QColor ColorBorder = QColor(0xCC, 0xCC, 0xCC);
    bool DarkModeCompatible = false;
    bool Label = false;
    int Padding = 6;
    bool Shadow = true;
    int TextAlign = 1;   // 0 left, 1 centre, 2 right, other values at x 0
    QColor TextColor = QColor(0xFF, 0xFF, 0xFF);
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;   // points (= pixels); 0 means 12 for the fit
    // The caption (not the second one) keeps its size and, when too wide,
    // shows its end behind an ellipsis: for a line that grows at its end.
    bool ShowEnd = false;

    // Computed properties: each setter stores and repaints.
    bool Pressed() const { return mPressed; }
    void setPressed(bool v);
    bool Second() const { return mCaptions.second(); }
    void setSecond(bool v);
    QString Text() const { return mCaptions.text(); }
    void setText(const QString& s);
    // Counts the writes of Text (an unchanged text counts too), so that a
    // caller can tell whether anyone wrote it since it last did.
    quint64 textRevision() const { return mTextRevision; }
    QString Text2() const { return mCaptions.text2(); }
    void setText2(const QString& s);
    QString shownText() const { return mCaptions.shown(); }

    // The key's Open: clears the mouse states and raises Open.  The window
    // calls it once on every control after all controls are created.
    void Event_Open();

    // Raises Click(0, 0, origin).  Changes no state and no look.
    void ProcessClick(ClickOrigin origin = ClickOrigin::Program);

    // Each channel lowered (raised) by n, clamped to 0..255; opaque.
    static QColor DarkerColor(const QColor& c, int n);
    static QColor LighterColor(const QColor& c, int n);

    // The look the next paint draws: held or latched (pressed), hovered,
    // flat (a label, no shadow, or disabled).
    bool isPressedLook() const;
    bool isHoverLook() const;
    bool isFlatLook() const;

    // For code that sets several stored properties at once.
    void Invalidate() { update(); }

signals:
    void Click(int x, int y, ZQ_CalcButton::ClickOrigin origin);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseEnter();
    void MouseExit();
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
    bool darkLook() const;
    void PaintButton(QPainter& g);
    void PaintText(QPainter& g);
    void WriteString(QPainter& g, const QString& text, int align, int padding);

    bool mMouseDown = false;
    bool mMouseOver = false;
    bool mPressed = false;
    quint64 mTextRevision = 0;
    TwoCaptions mCaptions;
};
