#pragma once

// A flat drop-down list: a box showing the selected row's text and a small
// down-pointing triangle at its right.  A click released inside pops up a
// menu of all rows directly below the box (through DialogService); picking
// a row selects it and raises Change.

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;

class ZQ_Dropdown : public QWidget {
    Q_OBJECT
public:
    explicit ZQ_Dropdown(QWidget* parent = nullptr);
    ~ZQ_Dropdown() override;

    // Stored properties; after changing one call Invalidate().
    QColor ArrowColor = QColor(0x00, 0x00, 0xFF);
    QColor BackColorHover = QColor(0xF0, 0xF0, 0xFF);
    QColor BackColorNormal = QColor(0xFF, 0xFF, 0xFF);
    QColor BackColorSelected = QColor(0xE6, 0xE6, 0xFF);
    bool Bold = false;
    QColor BorderColor = QColor(0xAE, 0xAE, 0xAE);
    QColor FontColor = QColor(0x00, 0x00, 0x00);
    bool ShowChecks = true;
    int TextOffsetX = 5;
    int TextOffsetY = 1;
    double TextSize = 0;   // pixels; 0 is the default size

    // The text shown in the box; setting it changes only what is shown.
    QString Caption() const { return mCaption; }
    void setCaption(const QString& s);

    // Index of the selected row, or -1.  Setting a value from -1 to the last
    // row selects it (caption, check mark), repaints and raises Change, also
    // when it is the current row; any other value, or a set before the menu
    // exists, is ignored.
    int Selected() const { return mSelected; }
    void setSelected(int v);

    // The pop-up menu (its actions are the rows, in order): made at
    // Event_Open, or by the first Append or Clear before it.
    QMenu* ZQ_Menu() const { return mMenu.get(); }
    // The row picked by the last pop-up; null when it was dismissed or the
    // row has gone.
    QAction* ZQ_MenuResult() const { return mMenuResult; }

    int rowCount() const;
    QString rowText(int index) const;

    // Adds a row at the end; Selected and Caption stay.
    void Append(const QString& text);
    // Selected = -1 (raising Change), empty caption, no rows.
    void Clear();
    // Rows carry no tags: does nothing.
    void RowTag(int index) {}

    // The drop-down's Open: makes its menu (keeping rows already appended)
    // and raises Open, the place for a window to add its rows.
    void Event_Open();

    void Invalidate() { update(); }

signals:
    void Change();
    void Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString mCaption;
    bool mDown = false;
    bool mHighlight = false;
    int mSelected = -1;
    std::unique_ptr<QMenu> mMenu;
    QPointer<QAction> mMenuResult;
};
