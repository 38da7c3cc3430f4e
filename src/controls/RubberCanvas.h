#pragma once

// A canvas that is drawn at its designed size and stretched to its current
// size, so everything it draws (line widths included) grows and shrinks with
// the window in proportion.  The designed size is the size the canvas has
// when its window calls Event_Open; a canvas that was never opened is drawn
// at its own size.

#include <QPainter>
#include <QSize>
#include <QWidget>

class RubberCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RubberCanvas(QWidget* parent = nullptr);

    // The designed size, recorded by Event_Open (raised to at least 1 x 1
    // when drawn).
    int orgWidth = 0;
    int orgHeight = 0;

    // Records the current size as the designed size, then calls opened().
    void Event_Open();

protected:
    // Called at the end of Event_Open.
    virtual void opened() {}
    // Draws the canvas on a transparent picture of the designed size `size`.
    virtual void paintDesigned(QPainter& g, const QSize& size) = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    bool mOpened = false;
};
