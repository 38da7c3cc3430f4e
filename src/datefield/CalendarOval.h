#pragma once

// A filled oval with a ring: the legend beside the calendar's "Today:".

#include <QColor>
#include <QWidget>

class CalendarOval : public QWidget {
public:
    CalendarOval(const QColor& fill, const QColor& ring, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor mFill;
    QColor mRing;
};
