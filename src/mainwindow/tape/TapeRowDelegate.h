#pragma once

// Paints one tape row from its markup (never as rich text): the colour tag
// sets the text colour of an unselected row, the bold switches cut the line
// into regular and bold pieces, the line is right-aligned 6 px from the
// cell's right edge and hangs from the cell's top, and a line too wide for
// its cell is drawn 1 px smaller per step until it fits (at worst at 0.5 px,
// clipped by the cell).

#include <QFont>
#include <QList>
#include <QStyledItemDelegate>

class TapeRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qreal kFallbackSize = 12;   // when the list's text size is 0
    static constexpr qreal kRightMargin = 6;
    static constexpr qreal kShrinkStep = 1;
    static constexpr qreal kShrinkFloor = 0.5;

    struct Piece {
        QString text;
        bool bold = false;
        qreal x = 0;   // left end, from the cell's left edge
    };
    struct Layout {
        qreal pixelSize = 0;   // the size the row is drawn at
        qreal baseline = 0;    // from the cell's top: the font's ascent
        QList<Piece> pieces;
    };

    // The layout of `rowText` in a cell `cellWidth` wide, drawn in `font`
    // starting from `textSize` px (0: the fallback size).
    static Layout layoutRow(const QString& rowText, const QFont& font, int textSize, qreal cellWidth);
    // `font` at a pixel size that may be fractional.
    static QFont fontAtPixels(const QFont& font, qreal pixels);

    explicit TapeRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text size the rows start from (0: the fallback size).
    int textSize = 0;
};
