#pragma once

// A bordered result field: a frame in BorderColor with one line of text
// inside it, the text shrunk by half-pixel steps until it fits between the
// margins.  The inside is not filled; the text is dark grey, or light grey
// in the dark appearance.  The label takes no mouse or keyboard input.

#include <QColor>
#include <QString>
#include <QWidget>

class ZQ_Label : public QWidget {
    Q_OBJECT
public:
    explicit ZQ_Label(QWidget* parent = nullptr);

    // Stored properties; after changing one call Invalidate().
    bool Bold = false;
    QColor BorderColor = QColor(0x47, 0x47, 0x47);
    int BorderWidth = 1;
    int Padding = 6;
    int TextAlign = 1;   // 0 left, 1 centre, 2 right, any other value at x 0
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;   // pixels; 0: the default size for the baseline, 12 for the fit

    // The text, stored exactly as given; setting it repaints.
    QString Text() const { return mText; }
    void setText(const QString& s);

    // The label's Open; the window calls it once after creating its controls.
    void Event_Open();

    void Invalidate() { update(); }

signals:
    void Open();
    void Paint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString mText;
};
