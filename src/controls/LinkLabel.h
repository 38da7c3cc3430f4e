#pragma once

// A label that behaves as a hyperlink: its text in LinkColor, underlined;
// HighlightColor and the pointing-hand cursor while the pointer is over it
// or a button is held on it; a click released inside opens URL through
// DialogService (an empty URL opens nothing).  Every mouse event it handles
// is raised again to the window under the same name.

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // A link as a window designs it: named, showing `text`, opening `url`,
    // underlined in its two colours, at `bounds` in its parent.
    static LinkLabel* create(QWidget* parent, const char* name, const QString& text, const QString& url,
                             const QRect& bounds, const QColor& linkColor, const QColor& highlightColor);

    QColor HighlightColor = QColor(0xFF, 0x00, 0x00);
    QColor LinkColor = QColor(0x00, 0x00, 0xFF);
    bool UnderlineLink = true;   // read at Event_Open
    QString URL;

    // The colour the text is drawn in now.
    QColor textColor() const;

    // Applies the underline and the link colour, then raises Open.  The
    // window calls it once after creating its controls.
    void Event_Open();

signals:
    void MouseDown(int x, int y);
    void MouseEnter();
    void MouseExit();
    void MouseUp(int x, int y);
    void Open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setTextColor(const QColor& c);
};
